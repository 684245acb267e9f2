#pragma once
// Plain text (never rich text: it often shows names and paths from outside) in a colour read
// from the palette at paint time, so it follows a dark palette: one line, cut with "…" where it
// does not fit, or lines wrapped at word boundaries to the width it is given.
#include <QColor>
#include <QWidget>
#include <optional>

class TextView : public QWidget {
    Q_OBJECT
public:
    // placeholder: gray at half opacity, whatever the palette.
    enum class Tone { primary, secondary, placeholder };
    enum class Lines { one, wrapped };

    explicit TextView(const QString &text, QWidget *parent = nullptr);
    TextView(const QString &text, const QFont &font, Tone tone, Lines lines = Lines::one, QWidget *parent = nullptr);
    // The wrapped secondary caption lines that screens explain their controls with.
    static TextView *secondaryCaption(const QString &text);

    QString text() const { return m_text; }
    void setText(const QString &text);
    Tone tone() const { return m_tone; }
    void setTone(Tone tone);
    // A fixed colour in place of the tone, until the next setTone().
    void setColor(const QColor &color);
    QColor textColor() const;
    void setAlignment(Qt::Alignment alignment);
    // Where a line too long for one line loses its text to "…" (the end, unless set).
    void setElideMode(Qt::TextElideMode mode);
    // The text as drawn at the current width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_lines == Lines::wrapped; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int textFlags() const;
    int textAdvance() const;
    int lineHeight() const;

    QString m_text;
    Tone m_tone = Tone::primary;
    std::optional<QColor> m_color;
    Lines m_lines = Lines::one;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    Qt::TextElideMode m_elideMode = Qt::ElideRight;
    // The text's advance in the widget's font, shaped once per text and font: layouts ask for
    // the size hint many times over.
    mutable int m_textAdvance = -1;
    // One line's height in the fonts that draw the text, found once per text and font likewise.
    mutable int m_lineHeight = -1;
};
