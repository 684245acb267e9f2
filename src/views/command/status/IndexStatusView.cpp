/*
 * Lays out the indexing strip and keeps it in step with the index service. Four service signals
 * share one refresh, which reads the current values again instead of relying on what a signal
 * carries. When the strip is on its own, refresh also drives an EdgeFadeTransition that shows and
 * hides it; when a host places it, m_transition stays null and only the count and bar change.
 */
#include "views/command/status/IndexStatusView.h"

#include "index/TagIndexService.h"
#include "views/command/status/ActivitySpinner.h"
#include "views/command/status/EdgeFadeTransition.h"
#include "views/command/status/IndexProgressBar.h"
#include "views/controls/TextView.h"
#include "views/controls/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr int cornerRadius = 8;
} // namespace

IndexStatusView::IndexStatusView(TagIndexService &tagIndex, Placement placement, QWidget *parent)
    : QWidget(parent)
    , m_tagIndex(tagIndex)
    , m_title(new TextView(QStringLiteral("Indexing vault...")))
    , m_count(new TextView(QString()))
    , m_progressBar(new IndexProgressBar)
{
    m_title->setFont(Theme::font(11, QFont::Medium));
    m_count->setFont(Theme::font(9));
    m_count->setTone(TextView::Tone::secondary);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_count);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(8);
    layout->addWidget(new ActivitySpinner(spinnerDiameter, spinnerScale));
    // Adding the nested layout to one already installed on the strip also makes the strip the
    // parent of both labels.
    layout->addLayout(texts);
    // Takes up the spare width, so the bar stays at the right edge.
    layout->addStretch(1);
    layout->addWidget(m_progressBar, 0, Qt::AlignVCenter);

    // Starting from the current indexing state hides an idle strip at once and shows a busy one
    // without a slide. The transition is owned by the strip, as its target.
    if (placement == Placement::onItsOwn)
        m_transition = new EdgeFadeTransition(this, EdgeFadeTransition::Edge::top, m_tagIndex.isIndexing());
    connect(&m_tagIndex, &TagIndexService::isIndexingChanged, this, &IndexStatusView::refresh);
    connect(&m_tagIndex, &TagIndexService::indexingProgressChanged, this, &IndexStatusView::refresh);
    connect(&m_tagIndex, &TagIndexService::indexedFileCountChanged, this, &IndexStatusView::refresh);
    connect(&m_tagIndex, &TagIndexService::totalFileCountChanged, this, &IndexStatusView::refresh);
    refresh();
}

QString IndexStatusView::countText(int indexedFileCount, int totalFileCount)
{
    return QStringLiteral("%1 of %2 files").arg(indexedFileCount).arg(totalFileCount);
}

qreal IndexStatusView::targetFillWidth() const
{
    return m_progressBar->targetFillWidth();
}

QString IndexStatusView::titleText() const
{
    return m_title->text();
}

QString IndexStatusView::countText() const
{
    return m_count->text();
}

// Cheap to call repeatedly: setShown and setFillWidth both return early when their value has not
// changed.
void IndexStatusView::refresh()
{
    // Drawn only while a full build runs.
    if (m_transition)
        m_transition->setShown(m_tagIndex.isIndexing());
    m_count->setText(countText(m_tagIndex.indexedFileCount(), m_tagIndex.totalFileCount()));
    // A progress of 0.25 asks for a fill of 25 pixels out of 100.
    m_progressBar->setFillWidth(progressBarWidth * m_tagIndex.indexingProgress());
}

void IndexStatusView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The half-pixel inset centres the 1-pixel outline on whole pixels, so it stays crisp and is
    // not cut off at the widget's edge.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter.fillPath(shape, Theme::controlBackground(this));
    painter.setPen(QPen(Theme::gray(0.2), 1));
    painter.drawPath(shape);
}
