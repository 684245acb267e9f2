/*
 * Puts an optional symbol and a title into one horizontal layout and passes the setters on to
 * those two child widgets. The title text is kept in the child alone, so title() reads it back
 * from there.
 */
#include "views/controls/FieldTitleRow.h"

#include "views/controls/SymbolView.h"
#include "views/controls/TextView.h"
#include "views/controls/Theme.h"

#include <QHBoxLayout>

FieldTitleRow::FieldTitleRow(QWidget *parent)
    : QWidget(parent)
    , m_icon(new SymbolView(QString(), 12, Theme::secondary(nullptr), this))
    , m_title(new TextView(QString(), this))
{
    m_title->setFont(Theme::font(12, QFont::Medium));
    m_title->setTone(TextView::Tone::secondary);
    // A hidden widget takes no room in the layout, so a row without a symbol starts with the title
    // at its left edge, without the 6-pixel gap.
    m_icon->hide();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_icon, 0, Qt::AlignVCenter);
    layout->addWidget(m_title, 1, Qt::AlignVCenter);
}

void FieldTitleRow::setTitle(const QString &title)
{
    m_title->setText(title);
}

QString FieldTitleRow::title() const
{
    return m_title->text();
}

void FieldTitleRow::setIcon(const QString &symbolName)
{
    m_icon->setSymbolName(symbolName);
    m_icon->setVisible(!symbolName.isEmpty());
}
