#pragma once
// One key cap: the key's label on a rounded cap that lights up in the accent colour while
// the key counts as pressed. The widget is as large as the label plus the size's insets,
// with two pixels below the cap for its shadow.
#include <QWidget>

class ValueTransition;

class KeyboardKeyView : public QWidget {
    Q_OBJECT
public:
    enum class KeySize { small, regular, large };
    struct KeySizeMetrics {
        int fontSize;
        int verticalPadding;
        int horizontalPadding;
    };
    static KeySizeMetrics metricsOf(KeySize size);
    static constexpr int shadowSpace = 2;

    KeyboardKeyView(const QString &key, KeySize size, bool isHighlighted, QWidget *parent = nullptr);

    QString key() const { return m_key; }
    KeySize size() const { return m_size; }
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    // The cap without the shadow space below it.
    QRect capRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_key;
    KeySize m_size;
    bool m_highlighted;
    ValueTransition *m_highlight;
};
