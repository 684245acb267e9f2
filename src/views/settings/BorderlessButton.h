#pragma once
// A button drawn as its symbol and title alone, in the accent colour, dimmed while pressed
// and faded while disabled, with no background.
#include "views/controls/PressableControl.h"

class BorderlessButton : public PressableControl {
    Q_OBJECT
public:
    BorderlessButton(const QString &symbolName, const QString &title, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    QColor contentColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void lookChanged(LookChange) override { update(); }
    void paintEvent(QPaintEvent *event) override;

private:
    static constexpr int gap = 4;

    int symbolSize() const;

    QString m_symbolName;
    QString m_title;
};
