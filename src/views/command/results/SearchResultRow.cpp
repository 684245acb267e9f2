/*
 * Builds one row's widgets once and then refills them for each result, showing either the snippet
 * or the path under the file name. Changes of result, hover and selection meet in refreshLook(),
 * which recolours the symbols and asks for a repaint of the highlight. The other half is the
 * deferred state: while it lasts the row's own layout is off and the size methods answer with an
 * estimate from font heights, until layOut() turns real measuring back on.
 */
#include "views/command/results/SearchResultRow.h"

#include "views/command/results/DateTimeIsolation.h"
#include "views/command/results/HighlightedSnippetView.h"
#include "views/command/results/OpenNoteSymbol.h"
#include "views/controls/SymbolView.h"
#include "views/controls/TextView.h"
#include "views/controls/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const QString documentSymbolName = QStringLiteral("doc.text");
// The highlight stands this far in from the list's edges.
constexpr int outerInset = 4;
constexpr int cornerRadius = 6;
} // namespace

SearchResultRow::SearchResultRow(const NoteSearchResult &result, QWidget *parent)
    : SelectableRow(parent)
    , m_result(result)
    , m_documentSymbol(new SymbolView(documentSymbolName, 14, Theme::accentAsset()))
    , m_fileName(new TextView(QString()))
    , m_snippet(new HighlightedSnippetView)
    , m_path(new TextView(QString()))
    , m_openSymbol(new OpenNoteSymbol(12, Theme::accentAsset()))
    , m_texts(new QVBoxLayout)
{
    // A slot of fixed width, so that the texts start at the same place whatever the symbol's own
    // width.
    auto *documentSlot = new QWidget;
    documentSlot->setFixedWidth(20);
    auto *documentLayout = new QHBoxLayout(documentSlot);
    documentLayout->setContentsMargins(0, 0, 0, 0);
    documentLayout->addWidget(m_documentSymbol, 0, Qt::AlignCenter);

    m_fileName->setFont(Theme::font(13, QFont::Medium));
    m_texts->setSpacing(2);
    m_texts->addWidget(m_fileName);
    m_texts->addWidget(m_snippet);
    m_path->setFont(Theme::font(11));
    m_path->setTone(TextView::Tone::secondary);
    m_texts->addWidget(m_path);

    // Keeps its place while hidden, so a snippet does not re-wrap as the pointer moves.
    QSizePolicy openPolicy = m_openSymbol->sizePolicy();
    openPolicy.setRetainSizeWhenHidden(true);
    m_openSymbol->setSizePolicy(openPolicy);

    auto *layout = new QHBoxLayout(this);
    // The highlight starts 4 in from the edge and the contents 12 further, at 16.
    layout->setContentsMargins(outerInset + 12, 8, outerInset + 12, 8);
    layout->setSpacing(12);
    layout->addWidget(documentSlot);
    layout->addLayout(m_texts, 1);
    layout->addWidget(m_openSymbol, 0, Qt::AlignVCenter);
    setResult(result);
}

// The deferred state stays as it was, so whoever re-uses a row follows this with layOut() or
// deferLayout().
void SearchResultRow::setResult(const NoteSearchResult &result)
{
    m_result = result;
    m_fileName->setText(DateTimeIsolation::isolated(result.fileName));
    const bool hasSnippet = result.snippet && !result.snippet->isEmpty();
    // Only the line shown is filled in; the other keeps nothing to lay out.
    m_snippet->setSnippet(hasSnippet ? *result.snippet : QString());
    m_path->setText(hasSnippet ? QString() : DateTimeIsolation::isolated(truncatedPath(result.filePath)));
    m_snippet->setVisible(hasSnippet);
    m_path->setVisible(!hasSnippet);
    refreshLook();
}

QString SearchResultRow::truncatedPath(const QString &path)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    // A leading slash counts as an empty first part: "/a/b/c.md" has four parts and becomes
    // ".../b/c.md", while "a/b/c.md" has three and stays whole.
    if (parts.size() < 4)
        return path;
    return QStringLiteral(".../") + parts.mid(parts.size() - 2).join(QLatin1Char('/'));
}

QString SearchResultRow::fileNameText() const
{
    return m_fileName->text();
}

QString SearchResultRow::pathText() const
{
    return m_path->text();
}

HighlightedSnippetView *SearchResultRow::snippetView() const
{
    // Asks for the row's own choice, not for what is on screen, so the answer also holds while the
    // whole list is hidden.
    return m_snippet->isHidden() ? nullptr : m_snippet;
}

void SearchResultRow::deferLayout()
{
    if (m_layoutDeferred)
        return;
    m_layoutDeferred = true;
    // A disabled layout neither lays out the texts on a resize nor measures them for the list.
    layout()->setEnabled(false);
    // Makes the list's layout ask for the size again, which is now the estimate.
    updateGeometry();
}

void SearchResultRow::layOut()
{
    if (!m_layoutDeferred)
        return;
    // Cleared before the measuring below, because the size methods read this flag and would still
    // give the estimate. The layout must be enabled first too, since activate() does nothing on a
    // disabled one.
    m_layoutDeferred = false;
    layout()->setEnabled(true);
    // Measures the texts and places them in the row now, even where the row keeps its size.
    layout()->invalidate();
    layout()->activate();
    updateGeometry();
}

int SearchResultRow::heightWithTextLine(int lineHeight) const
{
    // Only the sizes every font gives without shaping a text: the file name is one line.
    const QMargins margins = layout()->contentsMargins();
    // With a file name 16 high and a text line of 14 this gives 8 + 16 + 2 + 14 + 8 = 48.
    return margins.top() + m_fileName->minimumSizeHint().height() + m_texts->spacing() + lineHeight + margins.bottom();
}

int SearchResultRow::leastHeight() const
{
    // Either line may be the one shown, so the lower of the two keeps this a lower bound.
    return heightWithTextLine(std::min(m_snippet->minimumSizeHint().height(), m_path->minimumSizeHint().height()));
}

QSize SearchResultRow::sizeHint() const
{
    if (!m_layoutDeferred)
        return SelectableRow::sizeHint();
    // The width of 0 asks nothing of the list.
    return {0, heightWithTextLine(HighlightedSnippetView::maximumLines * m_snippet->minimumSizeHint().height())};
}

QSize SearchResultRow::minimumSizeHint() const
{
    // While deferred the minimum equals the estimate, so the list cannot squeeze the row below it.
    return m_layoutDeferred ? sizeHint() : SelectableRow::minimumSizeHint();
}

bool SearchResultRow::hasHeightForWidth() const
{
    // If this stayed true, the list would ask for a height at its width and pass over the
    // estimate.
    return !m_layoutDeferred && SelectableRow::hasHeightForWidth();
}

bool SearchResultRow::showsOpenSymbol() const
{
    return !m_openSymbol->isHidden();
}

void SearchResultRow::lookChanged(LookChange change)
{
    // The row has no press look.
    if (change != LookChange::press)
        refreshLook();
}

void SearchResultRow::selectionChanged()
{
    refreshLook();
}

void SearchResultRow::refreshLook()
{
    const QColor symbolColor = isSelected() ? Theme::primary(this) : Theme::accentAsset();
    m_documentSymbol->setColor(symbolColor);
    m_openSymbol->setColor(symbolColor);
    m_openSymbol->setVisible(isHovered() || isSelected());
    m_snippet->setSelected(isSelected());
    update();
}

void SearchResultRow::paintEvent(QPaintEvent *)
{
    QColor fill = Qt::transparent;
    // Selection wins over hover when both apply.
    if (isSelected())
        fill = Theme::gray(0.2);
    else if (isHovered())
        fill = Theme::gray(0.1);
    if (fill.alpha() == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(outerInset, 0, -outerInset, 0), cornerRadius, cornerRadius);
    painter.fillPath(shape, fill);
}
