#pragma once
// A plain-text label of the wizard's pages (never rich text: it shows folder paths): one line
// cut in the middle when it does not fit, or wrapped lines; its colour is read from the
// palette at paint time, so it follows a dark palette.
#include <QWidget>

class OnboardingLabel : public QWidget {
    Q_OBJECT
public:
    enum class Tone { primary, secondary, accent, green };
    enum class Lines { one, wrapped };

    OnboardingLabel(const QString &text, const QFont &font, Tone tone, Lines lines, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    Tone tone() const { return m_tone; }
    void setTone(Tone tone);
    QColor color() const;
    // Wrapped lines are centred, or leading (the default for one line).
    void setCentred(bool centred);
    // The text as drawn at the current width: a line too long loses its middle to "…".
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_lines == Lines::wrapped; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int flags() const;

    QString m_text;
    Tone m_tone;
    Lines m_lines;
    bool m_centred = false;
};
