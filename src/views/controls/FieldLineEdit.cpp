/*
 * Strips a QLineEdit down to its text, so that whatever is painted behind it serves as its
 * background.
 */
#include "views/controls/FieldLineEdit.h"

#include "views/controls/Theme.h"

FieldLineEdit::FieldLineEdit(const QString &placeholder, QWidget *parent)
    : QLineEdit(parent)
{
    setFrame(false);
    setFont(Theme::font(14));
    setPlaceholderText(placeholder);
    // Starting from the current palette keeps the text, prompt and selection colours; only the
    // Base role changes.
    QPalette transparent = palette();
    transparent.setColor(QPalette::Base, Qt::transparent);
    setPalette(transparent);
    setTextMargins(0, 0, 0, 0);
}
