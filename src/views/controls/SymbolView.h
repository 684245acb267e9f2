#pragma once
// One symbol drawn at a pixel size in a colour that can cross-fade to another.
#include <QWidget>

class ValueTransition;

class SymbolView : public QWidget {
    Q_OBJECT
public:
    SymbolView(const QString &symbolName, int pixelSize, const QColor &color, QWidget *parent = nullptr);

    QString symbolName() const { return m_symbolName; }
    void setSymbolName(const QString &symbolName);
    QColor color() const;
    void setColor(const QColor &color, int durationMs = 0);

    QSize sizeHint() const override { return {m_pixelSize, m_pixelSize}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbolName;
    int m_pixelSize;
    ValueTransition *m_color;
};
