#pragma once
// Keeps the floating window's shape to what it shows: only the card takes the pointer (the
// whole window while a dropdown's tap layer is up), so clicks beside it reach the windows
// below; and where no compositing manager runs, the window is cut to the card as it is drawn
// (grown by a running pulse), so that its transparent frame is not drawn as a black box. Cut
// like that, the window cannot take clicks beside the card: while a dropdown is open it holds
// the pointer instead, so that such a click closes the dropdown rather than reaching the
// desktop. Follows a compositor that starts or stops while the window is on screen.
#include <QObject>
#include <QRegion>
#include <QTimer>
#include <functional>

class FloatingWindowView;
class QWidget;

class FloatingWindowShape : public QObject {
    Q_OBJECT
public:
    static constexpr int compositorCheckMs = 1000;
    // Answers whether a compositing manager runs.
    using CompositorProbe = std::function<bool()>;

    FloatingWindowShape(QWidget *window, FloatingWindowView *view);

    QRegion inputRegion() const { return m_inputRegion; }
    // True while the window is cut to the card (no compositing manager).
    bool cutToCard() const { return m_cutToCard; }
    // True while the window holds the pointer for a dropdown's tap layer.
    bool holdsPointer() const { return m_holdsPointer; }

    // Asks this probe from now on, at once and at every check.
    void setCompositorProbe(CompositorProbe probe);

    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void checkCompositor();
    void holdPointer(bool hold);

    QWidget *m_window;
    FloatingWindowView *m_view;
    CompositorProbe m_probe;
    QTimer m_compositorCheck;
    QRegion m_inputRegion;
    bool m_compositing = true;
    bool m_cutToCard = false;
    bool m_holdsPointer = false;
};
