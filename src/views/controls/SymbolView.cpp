/*
 * Paints one symbol centred in the widget, asking SymbolIcon for a freshly tinted pixmap at each
 * paint. setColor() only hands the target to the transition, whose changed signal schedules the
 * repaints, and color() reads that same transition, so it can report a shade part-way through a
 * fade.
 */
#include "views/controls/SymbolView.h"

#include "views/controls/SymbolIcon.h"
#include "views/controls/ValueTransition.h"

#include <QPainter>

SymbolView::SymbolView(const QString &symbolName, int pixelSize, const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_symbolName(symbolName)
    , m_pixelSize(pixelSize)
    , m_color(new ValueTransition(color, this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_color, &ValueTransition::changed, this, qOverload<>(&QWidget::update));
}

void SymbolView::setSymbolName(const QString &symbolName)
{
    m_symbolName = symbolName;
    update();
}

QColor SymbolView::color() const
{
    return m_color->color();
}

void SymbolView::setColor(const QColor &color, int durationMs)
{
    m_color->animateTo(color, durationMs);
}

void SymbolView::paintEvent(QPaintEvent *)
{
    const QPixmap symbol = SymbolIcon::pixmap(m_symbolName, m_pixelSize, m_color->color(), devicePixelRatioF());
    if (symbol.isNull())
        return;
    QPainter painter(this);
    // Measured in logical units, so a pixmap 32 device pixels wide at ratio 2 is drawn 16 wide.
    const QSizeF size = symbol.deviceIndependentSize();
    const QPointF topLeft = QRectF(rect()).center() - QPointF(size.width(), size.height()) / 2;
    painter.drawPixmap(QRectF(topLeft, size), symbol, symbol.rect());
}
