#pragma once
// The command-line input of the floating window: keeps its text in step with the owner's,
// routes Ctrl+Return, Return, Up, Down, Tab and Backspace to the window, deletes a whole
// slash token with one Backspace, and restyles the line after every change.
//
// Text flows both ways: every change the user makes (typing, deleting, pasting, cutting,
// undo, a whole-token Backspace) emits textChangedByUser() with the new text, exactly once;
// the owner puts its own text into the view with pushText(), which emits nothing.
#include "models/ArrowDirection.h"
#include "views/command/editor/RoundedBackgroundTextView.h"

#include <functional>

class CommandHighlighter;

class CustomTextEditor : public RoundedBackgroundTextView {
    Q_OBJECT
public:
    // Key handlers return true when they handled the key; false lets the editor do its usual.
    using ArrowKeyHandler = std::function<bool(ArrowDirection)>;
    using KeyHandler = std::function<bool()>;

    explicit CustomTextEditor(QWidget *parent = nullptr);

    QString text() const { return toPlainText(); }

    // Puts the owner's text into the view when force is true, or when the user is not editing
    // and the view's text differs. A push leaves the caret after the last character, restyles
    // the line and emits no textChangedByUser(). Returns whether the text was pushed.
    bool pushText(const QString &text, bool force);

    // Up and Down; unset, the caret moves.
    void setArrowKeyHandler(ArrowKeyHandler handler) { m_arrowKeyHandler = std::move(handler); }
    // Return without Ctrl; unset, a line break is inserted.
    void setEnterKeyHandler(KeyHandler handler) { m_enterKeyHandler = std::move(handler); }
    // Tab; unset, a tab character is inserted.
    void setTabKeyHandler(KeyHandler handler) { m_tabKeyHandler = std::move(handler); }

    // Names a "$" parameter can take, read afresh at every restyle that needs them: templates
    // shown in the dropdown (after /new_note) and the vault's top-level folders (after /recent).
    void setTemplateNamesProvider(CommandTokenScanner::NamesProvider provider);
    void setFolderNamesProvider(CommandTokenScanner::NamesProvider provider);

    // Restyles the whole line and replaces the token lists together with the formats.
    void highlightCommands();

Q_SIGNALS:
    void textChangedByUser(const QString &text);
    // Ctrl+Return; held keys do not repeat it.
    void commandEnter();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool routeKey(QKeyEvent *event);
    bool handleCommandBackspace();
    void documentTextChanged();

    CommandHighlighter *m_highlighter;
    ArrowKeyHandler m_arrowKeyHandler;
    KeyHandler m_enterKeyHandler;
    KeyHandler m_tabKeyHandler;
    CommandTokenScanner::NamesProvider m_templateNames;
    CommandTokenScanner::NamesProvider m_folderNames;
    // The text as last pushed or reported.
    QString m_shownText;
    bool m_isEditing = false;
};
