#pragma once
// The "open" mark at the end of a hovered or selected result row: an arrow pointing up and
// forward out of a rounded square, drawn as lines so that it stays legible at 12 points (the
// icon themes' nearest icons turn to a smudge at that size).
#include <QColor>
#include <QWidget>

class OpenNoteSymbol : public QWidget {
    Q_OBJECT
public:
    explicit OpenNoteSymbol(int pixelSize, const QColor &color, QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    QSize sizeHint() const override { return {m_pixelSize, m_pixelSize}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_pixelSize;
    QColor m_color;
};
