#pragma once
// The frame of the settings screens that hold one card: a vertical scroll area with the card
// at the top, padded 16 left, right and below and 8 on top; the card has 24 of padding on the
// control background with corner radius 12, spacing 16, and opens with the screen's title
// (title 2, semibold) in a header row whose trailing end takes the screen's own items.
#include <QScrollArea>

class QHBoxLayout;
class QVBoxLayout;
class RoundedPanel;
class TextView;

class SettingsCardScreen : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int outerPadding = 16;
    static constexpr int topPadding = 8;
    static constexpr int cardPadding = 24;
    static constexpr int cardSpacing = 16;
    static constexpr int cardRadius = 12;

    explicit SettingsCardScreen(const QString &title, QWidget *parent = nullptr);

    RoundedPanel *card() const { return m_card; }
    TextView *titleView() const { return m_title; }

protected:
    // Items after the title's spacer, at the header's trailing end.
    QHBoxLayout *headerRow() const { return m_header; }
    // The card's stack below the header.
    QVBoxLayout *cardStack() const { return m_stack; }

private:
    RoundedPanel *m_card;
    TextView *m_title;
    QHBoxLayout *m_header;
    QVBoxLayout *m_stack;
};
