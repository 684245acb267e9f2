#pragma once
// The command line's text view: paints translucent rounded backgrounds behind command and
// parameter tokens (stronger under the pointer), shows the pointing hand over every token,
// and reports a click on a token with its range and text instead of moving the caret.
#include "views/command/editor/CommandTokenScanner.h"

#include <QRectF>
#include <QTextEdit>
#include <optional>

class RoundedBackgroundTextView : public QTextEdit {
    Q_OBJECT
public:
    explicit RoundedBackgroundTextView(QWidget *parent = nullptr);

    // Replaces the three lists at once; ranges are clipped to the current text.
    void setTokenRanges(const CommandTokens &tokens);
    const CommandTokens &tokenRanges() const { return m_tokens; }
    std::optional<Utf16Range> hoveredRange() const { return m_hoveredRange; }

    // The token's glyph box in viewport coordinates, grown by 2 left and right and 1 above
    // and below; absent for a range outside the text.
    std::optional<QRectF> rectForRange(Utf16Range range) const;

Q_SIGNALS:
    // The text is the token as it stands, with its leading "/", "$" or "#".
    void commandClicked(Utf16Range range, const QString &text);
    void templateClicked(Utf16Range range, const QString &text);
    void hashtagClicked(Utf16Range range, const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    enum class TokenKind { command, parameter, hashtag };
    struct TokenHit {
        TokenKind kind;
        Utf16Range range;
    };

    std::optional<TokenHit> tokenAt(const QPoint &viewportPosition) const;
    bool reportClick(const QMouseEvent *event);
    void updateHover(const QPoint &viewportPosition);
    void clearHover();
    void paintTokenBackgrounds();

    CommandTokens m_tokens;
    std::optional<Utf16Range> m_hoveredRange;
};
