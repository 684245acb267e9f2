#pragma once
// Plain text (never rich text) that wraps at word boundaries to the width it is given, in
// the secondary or primary colour of the palette or in a colour of its own, read at paint time.
#include <QColor>
#include <QWidget>
#include <optional>

class WrappingTextView : public QWidget {
    Q_OBJECT
public:
    enum class Tone { primary, secondary };

    explicit WrappingTextView(const QString &text, QWidget *parent = nullptr);
    // The secondary caption line the settings screens explain their controls with.
    static WrappingTextView *secondaryCaption(const QString &text);

    QString text() const { return m_text; }
    void setText(const QString &text);
    void setTone(Tone tone);
    // A fixed colour in place of the tone.
    void setColor(const QColor &color);
    QColor textColor() const;
    void setAlignment(Qt::Alignment alignment);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int textFlags() const;

    QString m_text;
    Tone m_tone = Tone::primary;
    std::optional<QColor> m_color;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};
