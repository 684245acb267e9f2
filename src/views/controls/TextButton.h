#pragma once
// Shared body of the two text buttons: a padded title on a rounded background that grows
// while hovered and shrinks while pressed. The subclasses choose the title colour and fill.
// Disabling the widget (setDisabled) is the buttons' disabled state.
#include "models/ButtonSize.h"
#include "views/controls/PressableControl.h"

class QPainter;
class ValueTransition;

class TextButton : public PressableControl {
    Q_OBJECT
public:
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    bool isFullWidth() const { return m_fullWidth; }
    void setFullWidth(bool fullWidth);
    ButtonSize size() const { return m_size; }
    void setSize(ButtonSize size);

    // The button at rest; the widget leaves room around it for the hover growth.
    QRect frameRect() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    TextButton(const QString &title, ButtonSize size, QWidget *parent);

    virtual QColor titleColor() const = 0;
    virtual void paintBackground(QPainter &painter, const QRectF &frame, qreal radius) = 0;
    // Called after a look change so a subclass can move its own animated values.
    virtual void moveLook(int durationMs) = 0;

    void lookChanged(LookChange change) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QSize frameSize() const;

    QString m_title;
    bool m_fullWidth = false;
    ButtonSize m_size;
    ValueTransition *m_scale;
};
