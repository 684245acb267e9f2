/*
 * Paints a command chip whose colours and scale glide between looks. The target methods turn the
 * pressed and hovered state into colours, lookChanged sends five transitions towards those
 * targets, and each step of a transition asks for a repaint, in which paintEvent reads the values
 * reached so far. The size methods and paintEvent measure with the same fonts and spacings, so a
 * change to the layout has to be made in both.
 */
#include "views/command/window/ShortcutChip.h"

#include "views/controls/Theme.h"
#include "views/controls/ValueTransition.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int paddingX = 10;
constexpr int paddingY = 6;
constexpr int labelSpacing = 6;
constexpr int hintPaddingX = 4;
constexpr int hintPaddingY = 2;
constexpr int hintSpacing = 2;
constexpr qreal chipRadius = 6;
constexpr qreal hintRadius = 4;
constexpr qreal pressedScale = 0.95;
constexpr int hoverMs = 150;
constexpr int pressMs = 100;

QFont emojiFont()
{
    return Theme::emojiFont(14);
}

QFont titleFont()
{
    return Theme::font(12, QFont::Medium);
}

QFont hintFont()
{
    return Theme::font(10, QFont::Medium);
}

} // namespace

// The target methods can run in the initialiser list because they read only the base class's state
// and the theme, not the members still being set up. The transitions are children of the chip and
// go with it.
ShortcutChip::ShortcutChip(const QString &emoji, const QString &title, const QStringList &keyHint, QWidget *parent)
    : PressableControl(parent)
    , m_emoji(emoji)
    , m_title(title)
    , m_keyHint(keyHint)
    , m_background(new ValueTransition(backgroundTarget(), this))
    , m_foreground(new ValueTransition(foregroundTarget(), this))
    , m_hintColor(new ValueTransition(Theme::secondary(this), this))
    , m_hintBackground(new ValueTransition(Theme::gray(0.1), this))
    , m_scale(new ValueTransition(1.0, this))
{
    // Expanding lets the row widen the chip beyond its hint, while Fixed holds the height at the
    // hint's.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (ValueTransition *transition : {m_background, m_foreground, m_hintColor, m_hintBackground, m_scale})
        connect(transition, &ValueTransition::changed, this, qOverload<>(&QWidget::update));
}

qreal ShortcutChip::scale() const
{
    return m_scale->number();
}

// Pressed is tested before hovered, so a chip that is both gets the deeper fill.
QColor ShortcutChip::backgroundTarget() const
{
    if (isPressed())
        return Theme::withOpacity(Theme::accent(), 0.8);
    if (isHovered())
        return Theme::accent();
    return Theme::gray(0.1);
}

QColor ShortcutChip::foregroundTarget() const
{
    return isHovered() || isPressed() ? Theme::white() : Theme::primary(this);
}

void ShortcutChip::lookChanged(LookChange change)
{
    // A press or release takes 100 ms and a hover change 150 ms; any other change jumps to the new
    // look at once. The targets are read from the state as it stands during this call.
    const int duration = change == LookChange::press ? pressMs : change == LookChange::hover ? hoverMs : 0;
    m_background->animateTo(backgroundTarget(), duration);
    m_foreground->animateTo(foregroundTarget(), duration);
    // The key hint follows the hover only.
    m_hintColor->animateTo(isHovered() ? Theme::white() : Theme::secondary(this), duration);
    m_hintBackground->animateTo(isHovered() ? Theme::white(0.2) : Theme::gray(0.1), duration);
    m_scale->animateTo(isPressed() ? pressedScale : 1.0, duration);
}

// The glyph widths plus a gap between neighbours, then the padding. Two glyphs of 8 and 9 pixels
// give 17 + 2 + 8 = 27 wide. The clamp keeps an empty hint from subtracting a gap, which leaves
// just the padding, 8 wide.
QSize ShortcutChip::hintSize() const
{
    const QFontMetrics metrics(hintFont());
    int width = 0;
    for (const QString &glyph : m_keyHint)
        width += metrics.horizontalAdvance(glyph);
    width += hintSpacing * std::max<int>(int(m_keyHint.size()) - 1, 0);
    return {width + 2 * hintPaddingX, metrics.height() + 2 * hintPaddingY};
}

// With an emoji 18 wide, a title of 80 and a hint of 30, the width is 10 + 18 + 6 + 80 + 6 + 30 +
// 10 = 160. The tallest of the three parts sets the height.
QSize ShortcutChip::sizeHint() const
{
    const int emojiWidth = QFontMetrics(emojiFont()).horizontalAdvance(m_emoji);
    const int titleWidth = QFontMetrics(titleFont()).horizontalAdvance(m_title);
    const QSize hint = hintSize();
    const int height
        = std::max({QFontMetrics(emojiFont()).height(), QFontMetrics(titleFont()).height(), hint.height()});
    return {paddingX + emojiWidth + labelSpacing + titleWidth + labelSpacing + hint.width() + paddingX,
        paddingY + height + paddingY};
}

// A zero width lets the row squeeze the chip below its text, and the title is then elided. The
// height stays that of the hint.
QSize ShortcutChip::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void ShortcutChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moving the origin to the centre and back makes the scaling shrink the drawing evenly from
    // all sides: at 0.95 a chip 200 wide is drawn 190 wide, 5 in from each edge. The widget's
    // geometry, and so the row's layout, stays as it is.
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.scale(scale(), scale());
    painter.translate(-centre);

    QPainterPath chip;
    chip.addRoundedRect(QRectF(rect()), chipRadius, chipRadius);
    painter.fillPath(chip, m_background->color());

    const QRect content = rect().adjusted(paddingX, paddingY, -paddingX, -paddingY);
    const QSize hint = hintSize();
    // QRect::right() is the last pixel inside, hence the + 1 to put the hint flush with the
    // content's edge. In a chip 100 wide the content ends at pixel 89, so a hint 27 wide starts at
    // 63.
    const QRect hintRect(
        content.right() + 1 - hint.width(), content.center().y() - hint.height() / 2 + 1, hint.width(), hint.height());

    painter.setPen(m_foreground->color());
    painter.setFont(emojiFont());
    const int emojiWidth = QFontMetrics(emojiFont()).horizontalAdvance(m_emoji);
    painter.drawText(QRect(content.left(), content.top(), emojiWidth, content.height()), Qt::AlignCenter, m_emoji);

    painter.setFont(titleFont());
    const int titleLeft = content.left() + emojiWidth + labelSpacing;
    // The title gets what lies between the emoji and the hint, less a gap. In a very narrow chip
    // that would be negative, so it stops at 0.
    const QRect titleRect(
        titleLeft, content.top(), std::max(hintRect.left() - labelSpacing - titleLeft, 0), content.height());
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(titleFont()).elidedText(m_title, Qt::ElideRight, titleRect.width()));

    QPainterPath hintBackground;
    hintBackground.addRoundedRect(QRectF(hintRect), hintRadius, hintRadius);
    painter.fillPath(hintBackground, m_hintBackground->color());
    painter.setPen(m_hintColor->color());
    painter.setFont(hintFont());
    const QFontMetrics hintMetrics(hintFont());
    // Steps through the glyphs with the widths and gaps hintSize added up, so the last one ends at
    // the right padding.
    int x = hintRect.left() + hintPaddingX;
    for (const QString &glyph : m_keyHint) {
        const int width = hintMetrics.horizontalAdvance(glyph);
        painter.drawText(QRect(x, hintRect.top(), width, hintRect.height()), Qt::AlignCenter, glyph);
        x += width + hintSpacing;
    }
}
