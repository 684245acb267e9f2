#pragma once
// A rounded rectangle filled behind its children: the cards of the settings screens and the
// panels inside them. The fill is read at paint time, so a dark palette works.
#include <QColor>
#include <QWidget>
#include <functional>

class RoundedPanel : public QWidget {
    Q_OBJECT
public:
    using Fill = std::function<QColor(const QWidget *panel)>;

    RoundedPanel(qreal radius, Fill fill, QWidget *parent = nullptr);

    QColor fillColor() const { return m_fill(this); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_radius;
    Fill m_fill;
};
