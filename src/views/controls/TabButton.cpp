/*
 * Draws a tab from three colours, each held by its own transition: background, title with leading
 * symbol, and trailing symbol. A selection or hover change goes through moveLook(), which works
 * out the target colours from the current state and sends the transitions there; their changed
 * signals cause the repaints. sizeHint() and paintEvent() add up the same paddings, gaps and icon
 * sizes, so a change to the layout has to be made in both.
 */
#include "views/controls/TabButton.h"

#include "views/controls/SymbolIcon.h"
#include "views/controls/Theme.h"
#include "views/controls/ValueTransition.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int horizontalPadding = 16;
constexpr int verticalPadding = 8;
constexpr int iconSize = 12;
constexpr int secondaryIconSize = 10;
constexpr int iconGap = 6;
constexpr qreal cornerRadius = 6;
} // namespace

// The target functions run while the members are still being initialised. This works because
// m_selected is declared before the transitions and has its default by then, so a tab starts in
// its unselected colours.
TabButton::TabButton(const TabItem &tab, QWidget *parent)
    : PressableControl(parent)
    , m_tab(tab)
    , m_background(new ValueTransition(targetBackground(), this))
    , m_foreground(new ValueTransition(targetForeground(), this))
    , m_secondaryIcon(new ValueTransition(targetSecondaryIcon(), this))
{
    setFont(Theme::font(13));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setKeyboardFocusable(Qt::StrongFocus, cornerRadius);
    for (ValueTransition *transition : {m_background, m_foreground, m_secondaryIcon})
        connect(transition, &ValueTransition::changed, this, qOverload<>(&QWidget::update));
}

void TabButton::setSelected(bool selected, int durationMs)
{
    // Setting the same selection again leaves a running fade alone instead of retargeting it.
    if (selected == m_selected)
        return;
    m_selected = selected;
    moveLook(durationMs);
}

QSize TabButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // With a title 40 wide and both symbols, the width is 32 + 40 + 18 + 16 = 106.
    int width = 2 * horizontalPadding + metrics.horizontalAdvance(m_tab.title);
    if (m_tab.icon)
        width += iconSize + iconGap;
    if (m_tab.secondaryIcon)
        width += iconGap + secondaryIconSize;
    return {width, 2 * verticalPadding + qMax(metrics.height(), iconSize)};
}

QColor TabButton::targetBackground() const
{
    // Selection wins over hover, so hovering a selected tab changes none of its colours.
    if (m_selected)
        return Theme::accentAsset();
    return isHovered() ? Theme::gray(0.1) : QColor(Qt::transparent);
}

QColor TabButton::targetForeground() const
{
    if (m_selected)
        return Theme::white();
    return isHovered() ? Theme::primary(this) : Theme::secondary(this);
}

QColor TabButton::targetSecondaryIcon() const
{
    return m_selected ? Theme::black(0.7) : Theme::secondary(this);
}

void TabButton::lookChanged(LookChange)
{
    // Hover changes the look at once; only a new selection cross-fades.
    moveLook(0);
}

void TabButton::moveLook(int durationMs)
{
    m_background->animateTo(targetBackground(), durationMs);
    m_foreground->animateTo(targetForeground(), durationMs);
    m_secondaryIcon->animateTo(targetSecondaryIcon(), durationMs);
}

void TabButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath background;
    background.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(background, m_background->color());

    const qreal ratio = devicePixelRatioF();
    // Both symbols are centred on this line: at height 32 it is 16, so the 12-pixel icon starts at
    // 10 and the 10-pixel one at 11.
    const int centreY = height() / 2;
    int x = horizontalPadding;
    if (m_tab.icon) {
        const QPixmap icon = SymbolIcon::pixmap(*m_tab.icon, iconSize, m_foreground->color(), ratio);
        painter.drawPixmap(QRectF(x, centreY - iconSize / 2.0, iconSize, iconSize), icon, icon.rect());
        x += iconSize + iconGap;
    }
    const int titleWidth = QFontMetrics(font()).horizontalAdvance(m_tab.title);
    painter.setPen(m_foreground->color());
    painter.drawText(
        QRect(x, 0, titleWidth, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_tab.title);
    // The gap is added even without a trailing symbol, which does no harm since x is not read
    // after that.
    x += titleWidth + iconGap;
    if (m_tab.secondaryIcon) {
        const QPixmap icon
            = SymbolIcon::pixmap(*m_tab.secondaryIcon, secondaryIconSize, m_secondaryIcon->color(), ratio);
        painter.drawPixmap(
            QRectF(x, centreY - secondaryIconSize / 2.0, secondaryIconSize, secondaryIconSize), icon, icon.rect());
    }
}
