#pragma once
// The wizard's plain Skip button: its title in the secondary colour, dimmed while pressed.
// It can fade out in place (the last page keeps its slot empty); faded out it takes no clicks.
#include "views/controls/PressableControl.h"

class ValueTransition;

class SkipButton : public PressableControl {
    Q_OBJECT
public:
    static constexpr int fadeMs = 350;

    explicit SkipButton(const QString &title, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    bool isShown() const { return m_shown; }
    void setShown(bool shown);
    // The opacity drawn now.
    qreal opacity() const;

    QSize sizeHint() const override;

protected:
    void lookChanged(LookChange) override { }
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    bool m_shown = true;
    ValueTransition *m_opacity;
};
