#include "views/command/dropdown/FloatingDropdown.h"

#include "services/NotificationHub.h"
#include "views/command/SelectionScroller.h"
#include "views/command/dropdown/FloatingDropdownRow.h"
#include "views/controls/Theme.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int topOffset = 35;
constexpr int sideMargin = 12;
constexpr int boxPadding = 4;
constexpr int maxListHeight = 300;
constexpr int rowSpacing = 1;
constexpr qreal boxRadius = 8;
// Room under the box for its shadow (radius 6, 2 down).
constexpr int shadowRoom = 8;

} // namespace

FloatingDropdown::FloatingDropdown(NotificationHub &hub, QWidget *parent)
    : QWidget(parent)
    , m_scrollArea(new QScrollArea(this))
    , m_list(new QWidget)
    , m_listLayout(new QVBoxLayout(m_list))
    , m_scroller(new SelectionScroller(m_scrollArea))
{
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(rowSpacing);
    m_listLayout->addStretch();
    m_scrollArea->setWidget(m_list);
    // setWidget() turns the fill back on; the rows sit on the box's own background.
    m_list->setAutoFillBackground(false);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->viewport()->setAutoFillBackground(false);
    m_scrollArea->setAutoFillBackground(false);
    // A click on the list's blank area or its scroll bar leaves the keyboard with the editor.
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    m_scrollArea->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(
        sideMargin + boxPadding, topOffset + boxPadding, sideMargin + boxPadding, boxPadding + shadowRoom);
    layout->addWidget(m_scrollArea);
    layout->addStretch();

    connect(&hub, &NotificationHub::scrollToSelectedItem, this, &FloatingDropdown::scrollToSelected);
}

void FloatingDropdown::setItems(const QList<DropdownItem> &items, DropdownType dropdownType)
{
    m_items = items;
    m_dropdownType = dropdownType;
    while (m_rows.size() > m_items.size()) {
        // Choosing a row closes the list while that row's click is still being handled: a row
        // that is no longer needed goes once the click is over.
        FloatingDropdownRow *row = m_rows.takeLast();
        m_listLayout->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (i < m_rows.size()) {
            m_rows[i]->setItem(m_items[i], dropdownType);
            continue;
        }
        auto *row = new FloatingDropdownRow(m_items[i], dropdownType, m_list);
        const int index = int(i);
        connect(row, &FloatingDropdownRow::clicked, this, [this, index] {
            if (index >= m_items.size())
                return;
            // A copy: the receiver replaces the list while it still works with the item.
            const DropdownItem item = m_items[index];
            Q_EMIT itemSelected(item);
        });
        // Leaving any row clears the hover, even when the pointer has entered another row already.
        connect(row, &FloatingDropdownRow::hoverChanged, this,
            [this, index](bool inside) { setHoveredIndex(inside ? std::optional(index) : std::nullopt); });
        m_listLayout->insertWidget(index, row);
        // Shown now rather than on the layout's deferred show, so it counts in this turn's layout.
        row->show();
        m_rows.append(row);
    }
    setHoveredIndex(m_hoveredIndex);
    refreshSelection();
    updateListHeight();
}

void FloatingDropdown::setSelectedItem(const std::optional<DropdownItem> &selectedItem)
{
    m_selectedItem = selectedItem;
    refreshSelection();
}

void FloatingDropdown::refreshSelection()
{
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setSelected(m_selectedItem && m_items[i] == *m_selectedItem);
}

void FloatingDropdown::setHoveredIndex(std::optional<int> index)
{
    m_hoveredIndex = index;
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setHoverShown(m_hoveredIndex == int(i));
}

void FloatingDropdown::updateListHeight()
{
    const int width = m_scrollArea->viewport()->width();
    int height = 0;
    for (const FloatingDropdownRow *row : std::as_const(m_rows))
        height += row->heightForWidth(width);
    height += rowSpacing * std::max<int>(int(m_rows.size()) - 1, 0);
    // The list never reaches past the room it is given: beyond it, it scrolls.
    const int room = this->height() - topOffset - 2 * boxPadding - shadowRoom;
    m_scrollArea->setFixedHeight(std::clamp(std::min(height, maxListHeight), 0, std::max(room, 0)));
    updateMask();
    update();
}

void FloatingDropdown::scrollToSelected(std::optional<ArrowDirection> direction)
{
    if (!m_selectedItem)
        return;
    const auto found = std::find(m_items.cbegin(), m_items.cend(), *m_selectedItem);
    if (found == m_items.cend())
        return;
    settleLayout();
    m_scroller->bringIntoView(m_rows[found - m_items.cbegin()]->geometry(), direction);
}

void FloatingDropdown::settleLayout()
{
    // Rows and the list height may have changed in this same turn; the scroll range and the
    // row positions must be current before a row is brought into view.
    m_listLayout->activate();
    layout()->activate();
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(m_list, &request);
}

QRect FloatingDropdown::boxRect() const
{
    return QRect(sideMargin, topOffset, width() - 2 * sideMargin, m_scrollArea->height() + 2 * boxPadding);
}

void FloatingDropdown::updateMask()
{
    // Only the box and its shadow take the pointer: the room above and beside it belongs to
    // the editor underneath.
    setMask(QRegion(boxRect().adjusted(-shadowRoom, -shadowRoom, shadowRoom, shadowRoom)));
}

void FloatingDropdown::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(boxRect()).adjusted(0.5, 0.5, -0.5, -0.5);

    // A soft shadow, black at 0.15, blurred over 6 points and moved 2 down.
    constexpr int shadowSteps = 6;
    painter.setPen(Qt::NoPen);
    for (int step = shadowSteps; step >= 1; --step) {
        painter.setBrush(Theme::black(0.15 / shadowSteps));
        painter.drawRoundedRect(
            box.translated(0, 2).adjusted(-step, -step, step, step), boxRadius + step, boxRadius + step);
    }

    painter.setBrush(Theme::controlBackground(this));
    painter.setPen(QPen(Theme::gray(0.2), 1));
    painter.drawRoundedRect(box, boxRadius, boxRadius);
}

void FloatingDropdown::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Each opening starts with no hovered row and the selection centred.
    setHoveredIndex(std::nullopt);
    updateListHeight();
    scrollToSelected(std::nullopt);
}

void FloatingDropdown::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateListHeight();
}
