/*
 * Lays out three text views in a row: command, key cap and description. The cap is a TextView
 * subclass private to this file that sizes itself a little wider and paints its own background,
 * while the row hands out all three as plain TextView pointers.
 */
#include "views/onboarding/CommandRow.h"

#include "views/controls/TextView.h"
#include "views/controls/Theme.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int rowSpacing = 12;
constexpr QMargins capPadding {8, 4, 8, 4};
constexpr int capRadius = 4;
constexpr qreal capOpacity = 0.2;

QFont monospacedBody()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The system's fixed-width font comes with its own size; taking the body style's pixel size
    // keeps the command in scale with the other text.
    font.setPixelSize(Theme::font(Theme::TextStyle::body).pixelSize());
    return font;
}

// The shortcut's text on a gray rounded cap.
class ShortcutCap : public TextView {
public:
    ShortcutCap(const QString &text, QWidget *parent)
        : TextView(text, Theme::font(Theme::TextStyle::caption), Tone::primary, Lines::one, parent)
    {
        setContentsMargins(capPadding);
        // With a fixed policy the cap stays as large as its hint, so spare width goes to the
        // description.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    // One pixel over the rounded advance, so that the centred text never reaches the padding.
    QSize sizeHint() const override { return TextView::sizeHint() + QSize(1, 0); }
    // Using the same size as the minimum keeps a narrow row from squeezing the cap and cutting its
    // text.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // Replaces the base class's painting completely, so the text has to be drawn here too, after
    // the fill that would otherwise cover it.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath cap;
        cap.addRoundedRect(QRectF(rect()), capRadius, capRadius);
        painter.fillPath(cap, Theme::gray(capOpacity));
        painter.setPen(textColor());
        painter.drawText(contentsRect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    }
};
} // namespace

CommandRow::CommandRow(const QString &command, const QString &shortcut, const QString &description, QWidget *parent)
    : QWidget(parent)
    , m_command(new TextView(command, monospacedBody(), TextView::Tone::primary, TextView::Lines::one, this))
    , m_shortcut(new ShortcutCap(shortcut, this))
    , m_description(new TextView(description, Theme::font(Theme::TextStyle::caption), TextView::Tone::secondary,
          TextView::Lines::wrapped, this))
{
    m_command->setColor(Theme::accentAsset());
    // A minimum and not a fixed width: a command wider than 120 pushes its own cap to the right
    // instead of being cut.
    m_command->setMinimumWidth(commandColumnWidth);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(rowSpacing);
    row->addWidget(m_command, 0, Qt::AlignVCenter);
    row->addWidget(m_shortcut, 0, Qt::AlignVCenter);
    row->addWidget(m_description, 1, Qt::AlignVCenter);
}
