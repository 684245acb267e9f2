#pragma once
// The primary text button: white title on a diagonal gradient of the accent colour that
// lightens while hovered and pressed, and turns gray while disabled.
#include "views/controls/TextButton.h"

class ValueTransition;

class CustomAccentButton : public TextButton {
    Q_OBJECT
public:
    explicit CustomAccentButton(const QString &title, ButtonSize size = ButtonSize::regular, QWidget *parent = nullptr);

protected:
    QColor titleColor() const override;
    void paintBackground(QPainter &painter, const QRectF &frame, qreal radius) override;
    void moveLook(int durationMs) override;

private:
    QColor gradientStart() const;
    QColor gradientEnd() const;

    ValueTransition *m_start;
    ValueTransition *m_end;
};
