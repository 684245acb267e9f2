/*
 * Paints a symbol and a title side by side in one shared colour. The font's line height sets the
 * symbol's edge, and both the size hint and the painting start from it, so a change to one must be
 * matched in the other.
 */
#include "views/settings/BorderlessButton.h"

#include "views/controls/SymbolIcon.h"
#include "views/controls/Theme.h"

#include <QFontMetrics>
#include <QPainter>

BorderlessButton::BorderlessButton(const QString &symbolName, const QString &title, QWidget *parent)
    : PressableControl(parent)
    , m_symbolName(symbolName)
    , m_title(title)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setKeyboardFocusable(Qt::TabFocus, 4);
}

// Disabled is tested first, so a disabled button looks the same whether or not it is pressed.
QColor BorderlessButton::contentColor() const
{
    if (!isEnabled())
        return Theme::withOpacity(Theme::primary(this), 0.25);
    return Theme::withOpacity(Theme::accent(), isPressed() ? 0.6 : 1.0);
}

int BorderlessButton::symbolSize() const
{
    return QFontMetrics(font()).height();
}

// With a line height of 16 and a title 60 wide this gives 16 + 4 + 60 + 1 = 81 by 16, which leaves
// the title 61 when painted.
QSize BorderlessButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {symbolSize() + gap + metrics.horizontalAdvance(m_title) + 1, metrics.height()};
}

void BorderlessButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor color = contentColor();
    const int size = symbolSize();
    const QPixmap symbol = SymbolIcon::pixmap(m_symbolName, size, color, devicePixelRatioF());
    const int top = (height() - size) / 2;
    // Without a pixmap the title keeps its place, as its offset comes from the size and not from
    // the symbol.
    if (!symbol.isNull())
        painter.drawPixmap(QPoint(0, top), symbol);
    painter.setPen(color);
    painter.drawText(QRect(size + gap, 0, width() - size - gap, height()), Qt::AlignLeft | Qt::AlignVCenter, m_title);
}
