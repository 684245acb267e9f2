#pragma once
// The rounded card of the command window: its fill and border, which flash in the accent
// colours after a command succeeded and in red after one failed.
#include <QColor>
#include <QWidget>

class ValueTransition;

class CommandCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 800;
    static constexpr int cornerRadius = 12;
    static constexpr int borderWidth = 2;

    explicit CommandCard(QWidget *parent = nullptr);

    // Both flags of a layer may be set at once: the failure colour wins.
    void setAccentBorder(bool shown);
    void setAccentBackground(bool shown);
    void setErrorBorder(bool shown);
    void setErrorBackground(bool shown);
    bool showsAccentBorder() const { return m_accentBorder; }
    bool showsAccentBackground() const { return m_accentBackground; }
    bool showsErrorBorder() const { return m_errorBorder; }
    bool showsErrorBackground() const { return m_errorBackground; }

    // The colours the card is heading for.
    QColor targetBackgroundColor() const;
    QColor targetBorderColor() const;

    // Pale on a light palette; the same hues, dark, on a dark one, so that light text stays readable.
    static QColor failureBackground(bool dark = false);
    static QColor successBackground(bool dark = false);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void refresh();

    bool m_accentBorder = false;
    bool m_accentBackground = false;
    bool m_errorBorder = false;
    bool m_errorBackground = false;
    ValueTransition *m_background;
    ValueTransition *m_border;
};
