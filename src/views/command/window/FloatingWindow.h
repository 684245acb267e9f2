#pragma once
// The borderless floating command window: translucent, above other windows, out of the
// taskbar and on every workspace, able to take the keyboard. Its one content is the
// FloatingWindowView, which lives as long as the window; hiding keeps all of its state.
#include "views/command/window/FloatingWindowServices.h"

#include <QWidget>

class FloatingWindowShape;
class FloatingWindowView;

class FloatingWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int windowWidth = 860;
    static constexpr int windowHeight = 600;

    // Works with the application's shared services.
    explicit FloatingWindow(QWidget *parent = nullptr);
    explicit FloatingWindow(const FloatingWindowServices &services, QWidget *parent = nullptr);

    FloatingWindowView *view() const { return m_view; }
    FloatingWindowShape *shape() const { return m_shape; }

Q_SIGNALS:
    // The window hid itself after a result was opened.
    void hiddenAfterOpening();

protected:
    void showEvent(QShowEvent *event) override;

private:
    FloatingWindowView *m_view;
    FloatingWindowShape *m_shape;
};
