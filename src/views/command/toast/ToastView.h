#pragma once
// One toast as a banner: the kind's icon, the message as plain text (wrapping as needed) and
// a close button, on the kind's colour with the two bottom corners rounded. A click on the
// banner or on the close button asks for the toast to go away.
#include "models/Toast.h"

#include <QWidget>

class QLabel;
class SingleButton;
class SymbolView;

class ToastView : public QWidget {
    Q_OBJECT
public:
    explicit ToastView(const Toast &toast, QWidget *parent = nullptr);

    const Toast &toast() const { return m_toast; }
    SymbolView *icon() const { return m_icon; }
    QLabel *message() const { return m_message; }
    SingleButton *closeButton() const { return m_closeButton; }

Q_SIGNALS:
    void dismissRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Toast m_toast;
    SymbolView *m_icon;
    QLabel *m_message;
    SingleButton *m_closeButton;
};
