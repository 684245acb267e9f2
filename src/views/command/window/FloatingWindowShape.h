#pragma once
// Keeps the floating window's shape to what it shows: only the card takes the pointer (the
// whole window while a dropdown's tap layer is up), so clicks beside it reach the windows
// below; and where no compositing manager runs, the window is cut to the card, so that its
// transparent frame is not drawn as a black box. Follows a compositor that starts or stops
// while the window is on screen.
#include <QObject>
#include <QRegion>
#include <QTimer>

class FloatingWindowView;
class QWidget;

class FloatingWindowShape : public QObject {
    Q_OBJECT
public:
    static constexpr int compositorCheckMs = 1000;

    FloatingWindowShape(QWidget *window, FloatingWindowView *view);

    QRegion inputRegion() const { return m_inputRegion; }
    // True while the window is cut to the card (no compositing manager).
    bool cutToCard() const { return m_cutToCard; }

    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void checkCompositor();

    QWidget *m_window;
    FloatingWindowView *m_view;
    QTimer m_compositorCheck;
    QRegion m_inputRegion;
    bool m_compositing = true;
    bool m_cutToCard = false;
};
