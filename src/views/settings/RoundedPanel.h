#pragma once
// A rounded rectangle filled behind its children: the cards of the settings screens and the
// panels inside them, with an optional outline. The colours are read at paint time, so a dark
// palette works.
#include <QColor>
#include <QWidget>
#include <functional>

class RoundedPanel : public QWidget {
    Q_OBJECT
public:
    using Fill = std::function<QColor(const QWidget *panel)>;
    using Stroke = Fill;

    RoundedPanel(qreal radius, Fill fill, QWidget *parent = nullptr);

    QColor fillColor() const { return m_fill(this); }
    void setFill(Fill fill);
    // A line of the given width centred on the edge, of which the inner half shows.
    void setStroke(Stroke stroke, qreal width);
    QColor strokeColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_radius;
    Fill m_fill;
    Stroke m_stroke;
    qreal m_strokeWidth = 0;
};
