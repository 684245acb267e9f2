#pragma once
// A filled circle of 8 by 8 that tells a state by its colour.
#include <QWidget>

class StatusDot : public QWidget {
    Q_OBJECT
public:
    static constexpr int diameter = 8;

    explicit StatusDot(QWidget *parent = nullptr);

    QColor colour() const { return m_colour; }
    void setColour(const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour;
};
