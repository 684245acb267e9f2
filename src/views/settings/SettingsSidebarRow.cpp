/*
 * Builds a sidebar row in one of two forms, which share the outer layout, the focus setup and the
 * selection tint. Whichever constructor runs, the row keeps an item id by which its owner can tell
 * it from others. The selected flag is the only state that changes later: setSelected() stores it
 * and asks for a repaint, and paintEvent() reads it.
 */
#include "views/settings/SettingsSidebarRow.h"

#include "views/controls/SymbolView.h"
#include "views/controls/TextView.h"
#include "views/controls/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr int symbolSize = 17;

// Spacing is 0 because each constructor puts in its own gap after the icon: 12 behind a symbol, 10
// behind an emoji.
QHBoxLayout *rowLayout(QWidget *row)
{
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(0);
    return layout;
}
} // namespace

SettingsSidebarRow::SettingsSidebarRow(
    const QString &itemId, const QString &symbolName, const QString &title, QWidget *parent)
    : PressableControl(parent)
    , m_itemId(itemId)
{
    setKeyboardFocusable(Qt::StrongFocus, cornerRadius);
    QHBoxLayout *layout = rowLayout(this);
    layout->addWidget(new SymbolView(symbolName, symbolSize, Theme::gray()), 0, Qt::AlignVCenter);
    layout->addSpacing(12);
    auto *text = new TextView(title);
    text->setFont(Theme::font(Theme::TextStyle::body));
    layout->addWidget(text, 0, Qt::AlignVCenter);
    // The stretch takes the spare width, so symbol and title stay together at the leading edge.
    layout->addStretch(1);
}

// The command's raw value serves twice, as the item id and as the name on display, so both change
// together.
SettingsSidebarRow::SettingsSidebarRow(Command command, QWidget *parent)
    : PressableControl(parent)
    , m_itemId(command.rawValue())
{
    setKeyboardFocusable(Qt::StrongFocus, cornerRadius);
    QHBoxLayout *layout = rowLayout(this);
    auto *icon = new TextView(command.icon());
    // The emoji font is sized in pixels, so the title font must have a pixel size set;
    // QFont::pixelSize() gives -1 for a font sized in points.
    icon->setFont(Theme::emojiFont(Theme::font(Theme::TextStyle::title3).pixelSize()));
    layout->addWidget(icon, 0, Qt::AlignVCenter);
    layout->addSpacing(10);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto *name = new TextView(command.rawValue());
    name->setFont(Theme::font(Theme::TextStyle::body, QFont::Medium));
    auto *description = new TextView(command.description());
    description->setFont(Theme::font(Theme::TextStyle::caption2));
    description->setTone(TextView::Tone::secondary);
    texts->addWidget(name);
    texts->addWidget(description);
    layout->addLayout(texts);
    layout->addStretch(1);
}

void SettingsSidebarRow::setSelected(bool selected)
{
    // Setting the same state again costs no repaint.
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QColor SettingsSidebarRow::backgroundColor() const
{
    return m_selected ? Theme::withOpacity(Theme::accentAsset(), 0.1) : QColor(Qt::transparent);
}

void SettingsSidebarRow::paintEvent(QPaintEvent *)
{
    // An unselected row draws nothing itself, so whatever lies behind it shows through.
    if (!m_selected)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(shape, backgroundColor());
}
