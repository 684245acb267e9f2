#pragma once
// A small square button showing one symbol, over a faint gray rounded square; the symbol
// takes the hover colour while hovered and pressed, and the button grows or shrinks a little.
#include "views/controls/PressableControl.h"
#include "views/controls/SingleButtonSize.h"

#include <QColor>

class ValueTransition;

class SingleButton : public PressableControl {
    Q_OBJECT
public:
    SingleButton(const QString &icon, int iconSize, const QColor &foregroundColor, const QColor &hoverColor,
        SingleButtonSize size, QWidget *parent = nullptr);

    QString icon() const { return m_icon; }
    void setIcon(const QString &icon);
    int iconSize() const { return m_iconSize; }
    void setIconSize(int iconSize);
    QColor foregroundColor() const { return m_foregroundColor; }
    void setForegroundColor(const QColor &color);
    QColor hoverColor() const { return m_hoverColor; }
    void setHoverColor(const QColor &color);
    SingleButtonSize size() const { return m_size; }
    void setSize(SingleButtonSize size);

    // The square at rest; the widget leaves room around it for the hover growth.
    QRect frameRect() const;
    QSize sizeHint() const override;

protected:
    void lookChanged(LookChange change) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QColor currentColor() const;

    QString m_icon;
    int m_iconSize;
    QColor m_foregroundColor;
    QColor m_hoverColor;
    SingleButtonSize m_size;
    ValueTransition *m_color;
    ValueTransition *m_scale;
};
