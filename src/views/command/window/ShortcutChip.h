#pragma once
// The look both command chips share: an emoji, a title and a two-glyph key hint on a rounded
// chip that fills with the accent colour while hovered, a little deeper and smaller while
// pressed. Chips take equal parts of their row's width.
#include "views/controls/PressableControl.h"

#include <QStringList>

class ValueTransition;

class ShortcutChip : public PressableControl {
    Q_OBJECT
public:
    ShortcutChip(const QString &emoji, const QString &title, const QStringList &keyHint, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    QStringList keyHint() const { return m_keyHint; }
    qreal scale() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void lookChanged(LookChange change) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QColor backgroundTarget() const;
    QColor foregroundTarget() const;
    QSize hintSize() const;

    QString m_emoji;
    QString m_title;
    QStringList m_keyHint;
    ValueTransition *m_background;
    ValueTransition *m_foreground;
    ValueTransition *m_hintColor;
    ValueTransition *m_hintBackground;
    ValueTransition *m_scale;
};
