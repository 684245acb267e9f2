/*
 * Tells user edits from the owner's pushes by comparing the document with m_shownText. A user edit
 * arrives in documentTextChanged(), which marks editing, reports the text and restyles; pushText()
 * records its text beforehand, so the same notification stops early. While m_isEditing is set,
 * unforced pushes are refused, until focus leaves or a forced push arrives. Keys go through
 * routeKey() first and reach the base class only when it returns false.
 */
#include "views/command/editor/CustomTextEditor.h"

#include "views/command/editor/BackspaceToken.h"
#include "views/command/editor/CommandHighlighter.h"
#include "views/command/editor/CommandLineStyle.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>

namespace {

constexpr qreal textInset = 5;
constexpr int fontSize = 14;

bool isReturn(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// Keys that only a plain press (Shift at most, or the keypad) turns into the editing command.
bool isPlain(const QKeyEvent *event)
{
    return (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier;
}

// Shift is excluded too, so Shift+Up and Shift+Down still extend the selection.
bool isUnmodified(const QKeyEvent *event)
{
    return (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

CustomTextEditor::CustomTextEditor(QWidget *parent)
    : RoundedBackgroundTextView(parent)
    , m_highlighter(new CommandHighlighter(document()))
{
    setAcceptRichText(false);
    setFont(CommandLineStyle::systemFont(fontSize));
    document()->setDocumentMargin(textInset);
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setUndoRedoEnabled(true);
    connect(this, &QTextEdit::textChanged, this, &CustomTextEditor::documentTextChanged);
}

void CustomTextEditor::setTemplateNamesProvider(CommandTokenScanner::NamesProvider provider)
{
    m_templateNames = std::move(provider);
}

void CustomTextEditor::setFolderNamesProvider(CommandTokenScanner::NamesProvider provider)
{
    m_folderNames = std::move(provider);
}

bool CustomTextEditor::pushText(const QString &text, bool force)
{
    if (!force && (m_isEditing || toPlainText() == text))
        return false;
    m_isEditing = false;
    // m_shownText is set before the edit because textChanged fires during it; set afterwards, the
    // push would be reported as the user's change. A forced push of equal text skips the edit but
    // still moves the caret and restyles.
    if (toPlainText() != text) {
        // One undoable replacement, so Undo brings the earlier line back as a user change.
        m_shownText = text;
        QTextCursor cursor(document());
        cursor.select(QTextCursor::Document);
        cursor.insertText(text);
    }
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    setTextCursor(end);
    highlightCommands();
    return true;
}

void CustomTextEditor::highlightCommands()
{
    const QColor textColor = palette().color(QPalette::Text);
    setTokenRanges(m_highlighter->run(m_templateNames, m_folderNames, textColor));
}

void CustomTextEditor::documentTextChanged()
{
    // The document also reports restyling and pushes; only a new text is the user's change.
    const QString text = toPlainText();
    if (text == m_shownText)
        return;
    // Both fields are set before the signal, so a receiver that answers with an unforced
    // pushText() is refused and the caret stays where the user is typing.
    m_shownText = text;
    m_isEditing = true;
    Q_EMIT textChangedByUser(text);
    // Comes last so that it styles whatever text the receivers left. Notifications caused by the
    // restyling end at the comparison above.
    highlightCommands();
}

void CustomTextEditor::keyPressEvent(QKeyEvent *event)
{
    if (routeKey(event))
        event->accept();
    else
        RoundedBackgroundTextView::keyPressEvent(event);
}

bool CustomTextEditor::routeKey(QKeyEvent *event)
{
    if (isReturn(event) && (event->modifiers() & Qt::ControlModifier)) {
        // A repeated press is still consumed, so holding the keys inserts no line break.
        if (!event->isAutoRepeat())
            Q_EMIT commandEnter();
        return true;
    }
    if (event->key() == Qt::Key_Backspace && isPlain(event))
        return handleCommandBackspace();
    if (isReturn(event) && isPlain(event))
        return m_enterKeyHandler && m_enterKeyHandler();
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && isUnmodified(event))
        return m_arrowKeyHandler
            && m_arrowKeyHandler(event->key() == Qt::Key_Up ? ArrowDirection::up : ArrowDirection::down);
    if (event->key() == Qt::Key_Tab && isUnmodified(event))
        return m_tabKeyHandler && m_tabKeyHandler();
    return false;
}

bool CustomTextEditor::handleCommandBackspace()
{
    QTextCursor cursor = textCursor();
    // With a selection, the ordinary Backspace deletes just what is selected.
    if (cursor.hasSelection())
        return false;
    // In "/recent " with the caret at 8, the token ends at 7, so the first Backspace removes only
    // the space and the next one removes the whole token.
    const auto token = BackspaceToken::find(toPlainText(), cursor.position());
    if (!token)
        return false;
    // Through the cursor, so the removal is one undoable edit and reaches the owner through
    // the ordinary change notification, once.
    cursor.setPosition(int(token->location));
    cursor.setPosition(int(token->end()), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
    return true;
}

void CustomTextEditor::focusOutEvent(QFocusEvent *event)
{
    // From here on the owner's unforced pushes are accepted again.
    m_isEditing = false;
    RoundedBackgroundTextView::focusOutEvent(event);
}

void CustomTextEditor::changeEvent(QEvent *event)
{
    RoundedBackgroundTextView::changeEvent(event);
    // The text colour is written into the stored formats, so a new palette shows only after a
    // restyle.
    if (event->type() == QEvent::PaletteChange)
        highlightCommands();
}
