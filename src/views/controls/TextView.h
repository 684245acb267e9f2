#pragma once
// One line of plain text (never rich text: it often shows names and paths from outside)
// in a colour read from the palette at paint time, so it follows a dark palette.
#include <QWidget>

class TextView : public QWidget {
    Q_OBJECT
public:
    // placeholder: gray at half opacity, whatever the palette.
    enum class Tone { primary, secondary, placeholder };

    explicit TextView(const QString &text, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    Tone tone() const { return m_tone; }
    void setTone(Tone tone);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QColor toneColor() const;

    QString m_text;
    Tone m_tone = Tone::primary;
};
