#pragma once
// The rounded box around a field's input: the text-background fill and a border that
// darkens while the pointer is over the box and turns accent-coloured and thicker while
// the watched input has keyboard focus. The pointer over any child counts as over the box.
#include <QWidget>

class ValueTransition;

class FieldBox : public QWidget {
    Q_OBJECT
public:
    explicit FieldBox(QWidget *parent = nullptr);

    // The input whose keyboard focus drives the focused border; nullptr watches nothing.
    void watchFocusOf(QWidget *input);

    bool isHovered() const { return m_hovered; }
    bool isFocused() const { return m_focused; }
    QColor borderColor() const;
    qreal borderWidth() const;

Q_SIGNALS:
    void focusChanged(bool focused);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setHovered(bool hovered);
    void setFocused(bool focused);
    void moveBorder();
    QColor targetBorderColor() const;

    QWidget *m_input = nullptr;
    bool m_hovered = false;
    bool m_focused = false;
    ValueTransition *m_borderColor;
    ValueTransition *m_borderWidth;
};
