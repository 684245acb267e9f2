#include "views/onboarding/CommandRow.h"

#include "views/controls/Theme.h"
#include "views/onboarding/OnboardingLabel.h"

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
    font.setPixelSize(Theme::font(Theme::TextStyle::body).pixelSize());
    return font;
}

// The shortcut's text on a gray rounded cap.
class ShortcutCap : public OnboardingLabel {
public:
    ShortcutCap(const QString &text, QWidget *parent)
        : OnboardingLabel(text, Theme::font(Theme::TextStyle::caption), Tone::primary, Lines::one, parent)
    {
        setContentsMargins(capPadding);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override { return OnboardingLabel::sizeHint().grownBy(capPadding); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath cap;
        cap.addRoundedRect(QRectF(rect()), capRadius, capRadius);
        painter.fillPath(cap, Theme::gray(capOpacity));
        painter.setPen(color());
        painter.drawText(contentsRect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    }
};
} // namespace

CommandRow::CommandRow(const QString &command, const QString &shortcut, const QString &description, QWidget *parent)
    : QWidget(parent)
    , m_command(new OnboardingLabel(
          command, monospacedBody(), OnboardingLabel::Tone::accent, OnboardingLabel::Lines::one, this))
    , m_shortcut(new ShortcutCap(shortcut, this))
    , m_description(new OnboardingLabel(description, Theme::font(Theme::TextStyle::caption),
          OnboardingLabel::Tone::secondary, OnboardingLabel::Lines::wrapped, this))
{
    m_command->setMinimumWidth(commandColumnWidth);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(rowSpacing);
    row->addWidget(m_command, 0, Qt::AlignVCenter);
    row->addWidget(m_shortcut, 0, Qt::AlignVCenter);
    row->addWidget(m_description, 1, Qt::AlignVCenter);
}
