/*
 * Shows the state of the index as a line of text beside a coloured dot, both on a painted capsule.
 * Every status or update-time signal leads to refresh, which reads the service afresh and passes
 * the values through the static statusText and statusColor. Those two work from their arguments
 * alone, so the mapping can be used without a badge. The text lives in a child label, while the
 * dot and capsule are painted here from m_dotColor.
 */
#include "views/command/status/IndexStatusBadge.h"

#include "index/TagIndexService.h"
#include "views/command/status/RelativeDateTimeFormatter.h"
#include "views/controls/TextView.h"
#include "views/controls/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {
// Used both for the layout's left margin and for painting, so that text and dot keep their
// distance.
constexpr int dotSize = 6;

// The standard gray, orange, green and red.
const QColor grayDot(142, 142, 147);
const QColor orangeDot(255, 149, 0);
const QColor greenDot(52, 199, 89);
const QColor redDot(255, 59, 48);
} // namespace

IndexStatusBadge::IndexStatusBadge(TagIndexService &tagIndex, QWidget *parent)
    : QWidget(parent)
    , m_tagIndex(tagIndex)
    , m_text(new TextView(QString()))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_text->setFont(Theme::font(10));
    m_text->setTone(TextView::Tone::secondary);

    auto *layout = new QHBoxLayout(this);
    // The dot is painted in the room left of the text.
    layout->setContentsMargins(8 + dotSize + 4, 4, 8, 4);
    layout->addWidget(m_text);

    connect(&m_tagIndex, &TagIndexService::indexStatusChanged, this, &IndexStatusBadge::refresh);
    connect(&m_tagIndex, &TagIndexService::lastIndexUpdateChanged, this, &IndexStatusBadge::refresh);
    // The signals report only later changes, so the state at construction has to be fetched here.
    refresh();
}

QString IndexStatusBadge::text() const
{
    return m_text->text();
}

QColor IndexStatusBadge::statusColor(const IndexStatus &status)
{
    // There is no default case, so compilers that check enum switches can point out a kind that is
    // added later.
    switch (status.kind()) {
    case IndexStatus::Kind::notStarted:
        return grayDot;
    case IndexStatus::Kind::building:
    case IndexStatus::Kind::updating:
        return orangeDot;
    case IndexStatus::Kind::ready:
        return greenDot;
    case IndexStatus::Kind::error:
        return redDot;
    }
    return grayDot;
}

QString IndexStatusBadge::statusText(const IndexStatus &status, const QDateTime &lastUpdate, const QDateTime &now)
{
    switch (status.kind()) {
    case IndexStatus::Kind::notStarted:
        return QStringLiteral("Index not built");
    case IndexStatus::Kind::building:
        return QStringLiteral("Building index...");
    case IndexStatus::Kind::updating:
        return QStringLiteral("Updating index...");
    case IndexStatus::Kind::ready:
        // A message from the index takes the place of the time. Without one, an update 300 seconds
        // before now reads "Indexed 5 min. ago".
        if (!status.message().isEmpty())
            return status.message();
        if (!lastUpdate.isValid())
            return QStringLiteral("Index ready");
        return QStringLiteral("Indexed ") + RelativeDateTimeFormatter::abbreviated(lastUpdate, now);
    case IndexStatus::Kind::error:
        return QStringLiteral("Error: ") + status.message();
    }
    return {};
}

void IndexStatusBadge::refresh()
{
    // The relative time is taken now and only changes when the index publishes again.
    const IndexStatus status = m_tagIndex.indexStatus();
    m_text->setText(statusText(status, m_tagIndex.lastIndexUpdate(), QDateTime::currentDateTime()));
    m_dotColor = statusColor(status);
    // The dot is not part of the label, so its new colour needs a repaint of its own even when the
    // text stays the same.
    update();
}

void IndexStatusBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    QPainterPath capsule;
    // A radius of half the height turns both ends into half circles.
    capsule.addRoundedRect(area, area.height() / 2, area.height() / 2);
    painter.fillPath(capsule, Theme::gray(0.1));
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_dotColor);
    // The dot starts at 8 and ends at 14, which leaves 4 pixels before the text at 18.
    painter.drawEllipse(QRectF(8, (area.height() - dotSize) / 2, dotSize, dotSize));
}
