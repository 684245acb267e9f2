/*
 * Wraps a plain-text editor so that its height follows its content and its placeholder follows its
 * emptiness. Two signals drive this: textChanged updates the placeholder and reports user edits,
 * and the document layout's size change leads to fitHeight(), which fixes the editor's height
 * within the stored range. Text set by the caller takes the same path, with m_settingText raised
 * to hold back textEdited().
 */
#include "views/controls/CustomTextArea.h"

#include "common/LoggingCategories.h"
#include "views/controls/FieldBox.h"
#include "views/controls/TextView.h"
#include "views/controls/Theme.h"

#include <QAbstractTextDocumentLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtMath>

namespace {
// With the document's own margin of 4 the text starts 8 pixels in, where the placeholder is.
constexpr int editorInset = 4;

} // namespace

CustomTextArea::CustomTextArea(
    const QString &title, const QString &placeholder, int minHeight, int maxHeight, QWidget *parent)
    : TitledField(title, InBoxIcon::never, parent)
    , m_editor(new QTextEdit(fieldBox()))
    , m_placeholder(new TextView(placeholder, fieldBox()))
{
    m_editor->setAcceptRichText(false);
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setFont(Theme::font(14));
    m_editor->document()->setDocumentMargin(4);
    m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette transparent = m_editor->palette();
    // The box paints the background itself; an opaque base would cover that and anything else
    // drawn behind the editor.
    transparent.setColor(QPalette::Base, Qt::transparent);
    m_editor->setPalette(transparent);
    m_editor->viewport()->setAutoFillBackground(false);

    m_placeholder->setFont(Theme::font(14));
    m_placeholder->setTone(TextView::Tone::placeholder);
    m_placeholder->setContentsMargins(8, 8, 8, 0);
    // A click on the placeholder must still reach the editor and focus it.
    m_placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The editor and the placeholder share one cell: the placeholder lies over the editor.
    auto *cell = new QGridLayout;
    cell->setContentsMargins(0, 0, 0, 0);
    auto *editorFrame = new QWidget(fieldBox());
    auto *editorInsets = new QVBoxLayout(editorFrame);
    editorInsets->setContentsMargins(editorInset, editorInset, editorInset, editorInset);
    editorInsets->addWidget(m_editor);
    cell->addWidget(editorFrame, 0, 0);
    cell->addWidget(m_placeholder, 0, 0, Qt::AlignTop | Qt::AlignLeft);
    boxRow()->setContentsMargins(0, 0, 0, 0);
    boxRow()->addLayout(cell, 1);
    fieldBox()->watchFocusOf(m_editor);

    connect(m_editor, &QTextEdit::textChanged, this, &CustomTextArea::onTextChanged);
    // The layout also reports a new size when a change of width rewraps the text, which
    // textChanged would miss. The connection belongs to the current document's layout, so giving
    // the editor another document would end the fitting.
    connect(m_editor->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
        &CustomTextArea::fitHeight);
    setHeightRange(minHeight, maxHeight);
}

QString CustomTextArea::text() const
{
    return m_editor->toPlainText();
}

void CustomTextArea::setText(const QString &text)
{
    // setPlainText() resets the cursor and the undo history, so a caller echoing the current text
    // back must not reach it.
    if (text == m_editor->toPlainText())
        return;
    // textChanged fires inside setPlainText(), so the flag has to be up for exactly that call. The
    // placeholder is still updated.
    m_settingText = true;
    m_editor->setPlainText(text);
    m_settingText = false;
}

QString CustomTextArea::placeholder() const
{
    return m_placeholder->text();
}

void CustomTextArea::setPlaceholder(const QString &placeholder)
{
    m_placeholder->setText(placeholder);
}

void CustomTextArea::setHeightRange(int minHeight, int maxHeight)
{
    if (minHeight > maxHeight) {
        qCWarning(lcCustomTextArea,
            "Contradictory frame constraints specified. (text area minimum height %d above maximum %d; "
            "the maximum becomes %d)",
            minHeight, maxHeight, minHeight);
        // A range of 100 to 80 becomes 100 to 100; qBound() in fitHeight() needs a minimum no
        // greater than the maximum.
        maxHeight = minHeight;
    }
    m_minHeight = minHeight;
    m_maxHeight = maxHeight;
    fitHeight();
}

void CustomTextArea::onTextChanged()
{
    // Blanks and line breaks count as text and hide the placeholder.
    m_placeholder->setVisible(m_editor->document()->isEmpty());
    if (!m_settingText)
        Q_EMIT textEdited(m_editor->toPlainText());
}

void CustomTextArea::fitHeight()
{
    // The bounds hold for the whole editing area, insets included.
    const int content = qCeil(m_editor->document()->size().height()) + 2 * editorInset;
    // With a range of 60 to 120, a document 30.4 high gives 31 + 8 = 39, is raised to 60 and
    // leaves the editor 52; one 200 high is held at 120, leaves 112 and scrolls.
    m_editor->setFixedHeight(qBound(m_minHeight, content, m_maxHeight) - 2 * editorInset);
}
