/*
 * Paints one suggestion row by hand and derives its height from the same fonts and spacing. Two
 * transitions hold the colours on screen: iconColor() and backgroundColor() compute the targets,
 * refreshLook() sends the transitions there, and paintEvent() reads the transitions for the icon
 * and background. Hover takes a detour: lookChanged() only reports the pointer, and the background
 * reacts once setHoverShown() is called from outside.
 */
#include "views/command/dropdown/FloatingDropdownRow.h"

#include "views/command/SystemColors.h"
#include "views/command/editor/CommandLineStyle.h"
#include "views/controls/SymbolIcon.h"
#include "views/controls/Theme.h"
#include "views/controls/ValueTransition.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int paddingX = 12;
constexpr int paddingY = 8;
constexpr QSize iconSlot(18, 16);
constexpr int iconSpacing = 10;
constexpr int textSpacing = 2;
constexpr int maxDescriptionLines = 2;
constexpr int cornerRadius = 6;
constexpr int selectionFadeMs = 150;

QFont nameFont()
{
    return CommandLineStyle::monospacedFont(13, QFont::Medium);
}

QFont descriptionFont()
{
    return Theme::font(11);
}

} // namespace

FloatingDropdownRow::FloatingDropdownRow(const DropdownItem &item, DropdownType dropdownType, QWidget *parent)
    : SelectableRow(parent)
    , m_item(item)
    , m_dropdownType(dropdownType)
    , m_iconColor(new ValueTransition(QColor(), this))
    , m_background(new ValueTransition(QColor(Qt::transparent), this))
{
    // The fixed vertical policy keeps spare room in a layout from stretching the row.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(m_iconColor, &ValueTransition::changed, this, qOverload<>(&QWidget::update));
    connect(m_background, &ValueTransition::changed, this, qOverload<>(&QWidget::update));
    refreshLook(0);
}

// Turns the row into another suggestion while leaving its hover flag as it was. The zero duration
// avoids a fade between two unrelated items. updateGeometry() is needed because the new
// description may wrap to a different number of lines, and update() because new text must be
// painted even when both colours stay the same.
void FloatingDropdownRow::setItem(const DropdownItem &item, DropdownType dropdownType)
{
    m_item = item;
    m_dropdownType = dropdownType;
    refreshLook(0);
    updateGeometry();
    update();
}

void FloatingDropdownRow::selectionChanged()
{
    refreshLook(selectionFadeMs);
}

void FloatingDropdownRow::lookChanged(LookChange change)
{
    // The dropdown keeps the one hovered row and tells this row whether to show it.
    if (change == LookChange::hover)
        Q_EMIT hoverChanged(isHovered());
}

void FloatingDropdownRow::setHoverShown(bool hoverShown)
{
    if (m_hoverShown == hoverShown)
        return;
    // Stored first because backgroundColor() reads it. On a selected row the result is still the
    // selection grey, so hover changes nothing there.
    m_hoverShown = hoverShown;
    m_background->jumpTo(backgroundColor());
}

QColor FloatingDropdownRow::iconColor() const
{
    if (isSelected())
        return Theme::primary(this);
    switch (m_dropdownType) {
    case DropdownType::command:
        return Theme::accentAsset();
    case DropdownType::template_:
    case DropdownType::folder:
        return SystemColors::green();
    case DropdownType::hashtag:
        return SystemColors::blue();
    case DropdownType::none:
        break;
    }
    return Theme::gray();
}

QColor FloatingDropdownRow::backgroundColor() const
{
    // Folder rows never show a hover background.
    if (isSelected())
        return Theme::gray(0.2);
    if (m_hoverShown && m_dropdownType != DropdownType::folder)
        return Theme::gray(0.1);
    return Qt::transparent;
}

void FloatingDropdownRow::refreshLook(int durationMs)
{
    m_iconColor->animateTo(iconColor(), durationMs);
    m_background->animateTo(backgroundColor(), durationMs);
}

bool FloatingDropdownRow::showsSymbol() const
{
    return m_dropdownType == DropdownType::template_ || m_dropdownType == DropdownType::folder
        || m_dropdownType == DropdownType::hashtag;
}

// The height is left at 0 because callers work out their own. In a row 300 wide, left is 12 + 18 +
// 10 = 40 and the width is 300 - 40 - 12 = 248; a very narrow row still gets a width of 1.
QRect FloatingDropdownRow::textRect(int width) const
{
    const int left = paddingX + iconSlot.width() + iconSpacing;
    return QRect(left, paddingY, std::max(width - left - paddingX, 1), 0);
}

int FloatingDropdownRow::descriptionLines(int width) const
{
    const QFontMetrics metrics(descriptionFont());
    const QRect bounds
        = metrics.boundingRect(QRect(0, 0, textRect(width).width(), 10000), Qt::TextWordWrap, m_item.description());
    // Rounds the wrapped height up to whole lines: with a line spacing of 14, a height of 27 gives
    // (27 + 13) / 14 = 2. An empty description still takes one line.
    const int lines = std::max(1, (bounds.height() + metrics.lineSpacing() - 1) / metrics.lineSpacing());
    return std::min(lines, maxDescriptionLines);
}

// paintEvent() places the name and description with the same spacing, so both must change
// together.
int FloatingDropdownRow::heightForWidth(int width) const
{
    const int texts = QFontMetrics(nameFont()).height() + textSpacing
        + descriptionLines(width) * QFontMetrics(descriptionFont()).lineSpacing();
    return paddingY + std::max(texts, iconSlot.height()) + paddingY;
}

QSize FloatingDropdownRow::sizeHint() const
{
    // A row that has no width yet is measured as if it were 300 wide.
    const int w = width() > 0 ? width() : 300;
    return {w, heightForWidth(w)};
}

void FloatingDropdownRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    QPainterPath background;
    background.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(background, m_background->color());

    const QColor iconColor = m_iconColor->color();
    const QRect slot(QPoint(paddingX, (height() - iconSlot.height()) / 2), iconSlot);
    if (showsSymbol()) {
        constexpr int symbolSize = 14;
        const QPixmap symbol = SymbolIcon::pixmap(m_item.icon(), symbolSize, iconColor, devicePixelRatioF());
        // QRect::center() rounds down for even sizes, hence the - 1: in the 18 wide slot starting
        // at 12 the centre is 20, so the symbol covers 14 to 27 and leaves 2 on either side.
        const QRect target(
            slot.center() - QPoint(symbolSize / 2 - 1, symbolSize / 2 - 1), QSize(symbolSize, symbolSize));
        painter.drawPixmap(target, symbol);
    } else {
        painter.setFont(Theme::emojiFont(13));
        painter.setPen(iconColor);
        painter.drawText(slot, Qt::AlignCenter, m_item.icon());
    }

    QRect text = textRect(width());
    const QFontMetrics nameMetrics(nameFont());
    painter.setFont(nameFont());
    painter.setPen(Theme::primary(this));
    const QRect nameRect(text.left(), text.top(), text.width(), nameMetrics.height());
    // Not clipped to its rectangle: the monospaced font draws an underscore below its descent.
    painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
        nameMetrics.elidedText(m_item.displayName(), Qt::ElideRight, nameRect.width()));

    const QFontMetrics descriptionMetrics(descriptionFont());
    painter.setFont(descriptionFont());
    painter.setPen(Theme::secondary(this));
    // QRect::bottom() is the last row inside the rectangle, so + 1 steps past it. The clip below
    // hides whatever exceeds the counted lines.
    const QRect descriptionRect(text.left(), nameRect.bottom() + 1 + textSpacing, text.width(),
        descriptionLines(width()) * descriptionMetrics.lineSpacing());
    painter.setClipRect(descriptionRect);
    painter.drawText(descriptionRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_item.description());
}

void FloatingDropdownRow::changeEvent(QEvent *event)
{
    SelectableRow::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        refreshLook(0);
}
