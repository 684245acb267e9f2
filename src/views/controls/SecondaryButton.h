#pragma once
// The secondary text button: the title on a faint gray rounded background.
#include "views/controls/TextButton.h"

class SecondaryButton : public TextButton {
    Q_OBJECT
public:
    explicit SecondaryButton(const QString &title, ButtonSize size = ButtonSize::regular, QWidget *parent = nullptr);

protected:
    QColor titleColor() const override;
    void paintBackground(QPainter &painter, const QRectF &frame, qreal radius) override;
    void moveLook(int) override { }
};
