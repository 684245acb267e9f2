#include "views/command/results/SearchResultsView.h"

#include "services/NotificationHub.h"
#include "views/command/SelectionScroller.h"
#include "views/command/results/HintKeyMonitor.h"
#include "views/command/results/SearchResultRow.h"
#include "views/controls/KeyboardKeyView.h"
#include "views/controls/TextView.h"
#include "views/controls/Theme.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int cornerRadius = 8;
// Rows laid out in one turn of the event loop once the frame is shown: about a screen.
constexpr qsizetype waitingRowsPerTurn = 5;

TextView *hintText(const QString &text)
{
    auto *view = new TextView(text);
    view->setFont(Theme::font(11));
    view->setTone(TextView::Tone::secondary);
    // The hints keep their full width; the spacer before the count takes what is left.
    view->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return view;
}
} // namespace

SearchResultsView::SearchResultsView(NotificationHub &notifications, QWidget *parent)
    : QWidget(parent)
    , m_scrollArea(new QScrollArea)
    , m_scroller(new SelectionScroller(m_scrollArea))
{
    auto *content = new QWidget;
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    // The header belongs to the scrolled content: it scrolls away with the rows.
    contentLayout->addWidget(buildHeader());
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setContentsMargins(0, 0, 0, 4);
    m_rowsLayout->setSpacing(1);
    contentLayout->addLayout(m_rowsLayout);
    contentLayout->addStretch(1);

    m_scrollArea->setWidget(content);
    // setWidget() turns the fill on; the list's own panel shows through instead.
    content->setAutoFillBackground(false);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setFixedHeight(maximumListHeight);
    m_scrollArea->viewport()->setAutoFillBackground(false);
    // A click on the list's blank area or its scroll bar leaves the keyboard with the editor.
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    m_scrollArea->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);

    // The panel is drawn over the contents rectangle, inside this padding.
    setContentsMargins(12, 8, 12, 12);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scrollArea);

    connect(&notifications, &NotificationHub::scrollToSelectedSearchResult, this, &SearchResultsView::scrollToSelected);
    m_waitingRowsTimer.setSingleShot(true);
    m_waitingRowsTimer.setInterval(0);
    connect(&m_waitingRowsTimer, &QTimer::timeout, this, &SearchResultsView::layOutWaitingRows);
    // A row scrolled into sight is laid out before it is drawn.
    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this,
        [this](int value) { layOutFirstRows(rowsReaching(value + m_scrollArea->viewport()->height())); });
    refreshSelection();
}

QWidget *SearchResultsView::buildHeader()
{
    auto *header = new QWidget;
    auto *line = new QHBoxLayout(header);
    line->setContentsMargins(16, 8, 16, 8);

    m_tabCap = new KeyboardKeyView(QStringLiteral("Tab"), KeyboardKeyView::KeySize::small, false);
    m_arrowsCap = new KeyboardKeyView(QString::fromUtf8("\u2191\u2193"), KeyboardKeyView::KeySize::small, false);
    m_enterCap = new KeyboardKeyView(QStringLiteral("Enter"), KeyboardKeyView::KeySize::small, false);

    auto *hints = new QHBoxLayout;
    hints->setSpacing(4);
    hints->addWidget(hintText(QStringLiteral("Use")));
    hints->addWidget(m_tabCap);
    hints->addWidget(hintText(QStringLiteral("to switch to notes,")));
    hints->addWidget(m_arrowsCap);
    hints->addWidget(hintText(QStringLiteral("to navigate,")));
    hints->addWidget(m_enterCap);
    hints->addWidget(hintText(QStringLiteral("to open")));

    m_count = hintText(countText(0));
    line->addLayout(hints);
    line->addStretch(1);
    line->addWidget(m_count);
    return header;
}

QString SearchResultsView::countText(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 note") : QStringLiteral("%1 notes").arg(count);
}

QString SearchResultsView::countText() const
{
    return m_count->text();
}

QList<KeyboardKeyView *> SearchResultsView::hintCaps() const
{
    return {m_tabCap, m_arrowsCap, m_enterCap};
}

void SearchResultsView::setSearchResults(const QList<NoteSearchResult> &results)
{
    QList<QUuid> oldIds;
    for (const NoteSearchResult &result : m_results)
        oldIds.append(result.id);
    QList<QUuid> newIds;
    for (const NoteSearchResult &result : results)
        newIds.append(result.id);
    m_results = results;
    m_count->setText(countText(m_results.size()));
    // Rows are keyed by the results' identities: the same list keeps its rows (and their hover).
    if (oldIds != newIds) {
        fillRows();
        // A new list opens on its header and first notes, not where the last one was left.
        m_scroller->jumpToTop();
    }
    refreshSelection();
}

void SearchResultsView::fillRows()
{
    // Each search brings a new list: the rows in place take the new results, so that showing
    // a list costs no widgets built or destroyed once the longest list so far has been shown.
    // Showing a row lays out its visible parent at once; with the list's layout off during the
    // fill, a list of n rows is laid out once rather than once per row shown.
    QLayout *listLayout = m_scrollArea->widget()->layout();
    listLayout->setEnabled(false);
    while (m_rows.size() > m_results.size()) {
        SearchResultRow *row = m_rows.takeLast();
        row->hide();
        m_spareRows.prepend(row);
    }
    for (qsizetype i = 0; i < m_results.size(); ++i) {
        if (i < m_rows.size()) {
            m_rows[i]->setResult(m_results[i]);
        } else if (!m_spareRows.isEmpty()) {
            m_rows.append(m_spareRows.takeFirst());
            m_rows.last()->setResult(m_results[i]);
        } else {
            auto *row = new SearchResultRow(m_results[i]);
            connect(row, &SearchResultRow::clicked, this, [this, row] {
                // A copy: opening the note may replace the list while the row is still in use.
                const NoteSearchResult result = row->result();
                Q_EMIT resultTapped(result);
            });
            m_rowsLayout->addWidget(row);
            m_rows.append(row);
        }
    }
    // A new list opens at its top: only the rows the list can show there are measured for the
    // first frame, the others after it (the scroll range settles a moment later).
    const qsizetype shownAtOnce = rowsReaching(maximumListHeight);
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (i < shownAtOnce)
            m_rows[i]->layOut();
        else
            m_rows[i]->deferLayout();
        // Shown now rather than on the layout's next turn, so a scroll right after a new
        // list finds its rows laid out.
        m_rows[i]->show();
    }
    listLayout->setEnabled(true);
    if (isVisible())
        listLayout->activate();
    if (shownAtOnce < m_rows.size())
        m_waitingRowsTimer.start();
}

qsizetype SearchResultsView::rowsReaching(int bottom) const
{
    // Rows follow each other at no less than their least height: no more than this many start
    // above the bottom edge, whatever their texts.
    if (m_rows.isEmpty())
        return 0;
    const int step = std::max(m_rows.first()->leastHeight() + m_rowsLayout->spacing(), 1);
    return std::min<qsizetype>(m_rows.size(), bottom / step + 1);
}

void SearchResultsView::layOutFirstRows(qsizetype count)
{
    bool laidOut = false;
    for (qsizetype i = 0; i < std::min(count, m_rows.size()); ++i) {
        if (!m_rows[i]->isLayoutDeferred())
            continue;
        m_rows[i]->layOut();
        laidOut = true;
    }
    // They take their heights in the list before the next frame shows them.
    if (laidOut)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void SearchResultsView::layOutWaitingRows()
{
    // A few at a time, so that keys typed meanwhile never wait for the whole list.
    qsizetype left = waitingRowsPerTurn;
    for (SearchResultRow *row : std::as_const(m_rows)) {
        if (!row->isLayoutDeferred())
            continue;
        if (left-- == 0) {
            m_waitingRowsTimer.start();
            return;
        }
        row->layOut();
    }
}

void SearchResultsView::setSelectedIndex(int index)
{
    m_selectedIndex = index;
    refreshSelection();
}

void SearchResultsView::refreshSelection()
{
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setSelected(i == m_selectedIndex);
}

void SearchResultsView::setPressedKeys(const QSet<QString> &keys)
{
    m_pressedKeys = keys;
    m_tabCap->setHighlighted(keys.contains(QString::fromUtf8(HintKeyMonitor::tabKey)));
    m_arrowsCap->setHighlighted(keys.contains(QString::fromUtf8(HintKeyMonitor::upKey))
        || keys.contains(QString::fromUtf8(HintKeyMonitor::downKey)));
    m_enterCap->setHighlighted(keys.contains(QString::fromUtf8(HintKeyMonitor::enterKey)));
}

void SearchResultsView::scrollToSelected(std::optional<ArrowDirection> direction)
{
    if (m_selectedIndex < 0 || m_selectedIndex >= m_rows.size())
        return;
    // The rows down to a screen below the selected one take their real heights first, so that
    // it lands where the direction puts it. Rows added in this turn of the event loop have no
    // geometry yet; lay them out first.
    layOutFirstRows(m_selectedIndex + rowsReaching(maximumListHeight));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    m_scroller->bringIntoView(m_rows[m_selectedIndex]->geometry(), direction);
}

void SearchResultsView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_keyMonitor) {
        m_keyMonitor = new HintKeyMonitor(this);
        connect(m_keyMonitor, &HintKeyMonitor::pressedKeysChanged, this, &SearchResultsView::setPressedKeys);
    }
    // Coming on screen centres the selected row, once the rows have their geometry.
    QTimer::singleShot(0, this, [this] { scrollToSelected(std::nullopt); });
}

void SearchResultsView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    delete m_keyMonitor;
    setPressedKeys({});
}

void SearchResultsView::paintEvent(QPaintEvent *)
{
    // The shadow's outlines cost more to fill than the rows they frame: each new list repaints
    // the panel, so it comes from a pixmap.
    const qreal ratio = devicePixelRatioF();
    const QColor color = Theme::controlBackground(this);
    if (m_panel.deviceIndependentSize() != QSizeF(size()) || m_panel.devicePixelRatio() != ratio
        || m_panelColor != color) {
        m_panel = QPixmap(size() * ratio);
        m_panel.setDevicePixelRatio(ratio);
        m_panel.fill(Qt::transparent);
        m_panelColor = color;
        QPainter painter(&m_panel);
        drawPanel(painter);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_panel);
}

void SearchResultsView::drawPanel(QPainter &painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF panel = QRectF(contentsRect()).adjusted(0.5, 0.5, -0.5, -0.5);

    // A soft shadow (black 0.1, radius 4, 2 points down), built up from widening outlines.
    for (int spread = 4; spread >= 1; --spread) {
        QPainterPath shadow;
        const QRectF ring = panel.translated(0, 2).adjusted(-spread, -spread, spread, spread);
        shadow.addRoundedRect(ring, cornerRadius + spread, cornerRadius + spread);
        painter.fillPath(shadow, Theme::black(0.1 / 4));
    }

    QPainterPath shape;
    shape.addRoundedRect(panel, cornerRadius, cornerRadius);
    painter.fillPath(shape, m_panelColor);
    painter.setPen(QPen(Theme::gray(0.2), 1));
    painter.drawPath(shape);
}
