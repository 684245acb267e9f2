#pragma once
// The check box: an 18-pixel rounded square that fills with the accent colour and shows a
// white check mark when on, with an optional label to its right. A click anywhere on the
// row flips the value once and emits toggled() with the new value; setChecked() does not.
// Disabled, it ignores the pointer and draws the box at half opacity and the label secondary.
#include "views/controls/PressableControl.h"

#include <optional>

class ValueTransition;

class CustomCheckbox : public PressableControl {
    Q_OBJECT
public:
    explicit CustomCheckbox(std::optional<QString> label = std::nullopt, QWidget *parent = nullptr);

    bool isChecked() const { return m_checked; }
    void setChecked(bool checked);
    std::optional<QString> label() const { return m_label; }
    void setLabel(std::optional<QString> label);

    bool isBoxHovered() const { return m_boxHovered; }
    // The box's place in the row.
    QRect boxRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void toggled(bool checked);

protected:
    void lookChanged(LookChange change) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void toggle();
    void setBoxHovered(bool hovered);
    void moveLook(int durationMs);
    QColor targetFill() const;
    QColor targetStroke() const;

    bool m_checked = false;
    std::optional<QString> m_label;
    bool m_boxHovered = false;
    ValueTransition *m_fill;
    ValueTransition *m_stroke;
    ValueTransition *m_mark;
};
