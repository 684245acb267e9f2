/*
 * Builds the common column of a wizard page: icon, title and subtitle between two stretches.
 * Subclasses then call addContent(), which slips each item in before the closing stretch, so
 * content appears in the order of the calls.
 */
#include "views/onboarding/StepPage.h"

#include "views/controls/TextView.h"
#include "views/controls/Theme.h"
#include "views/onboarding/PageIconView.h"

#include <QVBoxLayout>

// The icon must not be null. It is made by the caller, and the page becomes its parent and so its
// owner.
StepPage::StepPage(
    PageIconView *icon, const QString &title, const QString &subtitle, Emphasis emphasis, QWidget *parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this))
    , m_icon(icon)
{
    const bool welcome = emphasis == Emphasis::welcome;
    m_title = new TextView(title,
        Theme::font(welcome ? Theme::TextStyle::largeTitle : Theme::TextStyle::title, QFont::Bold),
        TextView::Tone::primary, TextView::Lines::wrapped, this);
    m_title->setAlignment(Qt::AlignHCenter);
    m_subtitle = new TextView(subtitle, Theme::font(welcome ? Theme::TextStyle::title3 : Theme::TextStyle::body),
        TextView::Tone::secondary, TextView::Lines::wrapped, this);
    m_subtitle->setAlignment(Qt::AlignHCenter);

    m_column->setSpacing(spacing);
    m_column->setContentsMargins(horizontalPadding, verticalPadding, horizontalPadding, verticalPadding);
    m_icon->setParent(this);
    // The stretches centre a page shorter than the tallest one, whose height the pages share.
    m_column->addStretch(1);
    m_column->addWidget(m_icon, 0, Qt::AlignHCenter);
    m_column->addWidget(m_title, 0, Qt::AlignHCenter);
    m_column->addWidget(m_subtitle, 0, Qt::AlignHCenter);
    m_column->addStretch(1);
}

void StepPage::addContent(QWidget *content)
{
    // The last item is the closing stretch, so count() - 1 is the place just before it. After
    // construction the column holds 5 items: the first content goes to index 4, the next to 5.
    m_column->insertWidget(m_column->count() - 1, content);
}

void StepPage::addContent(QLayout *content)
{
    m_column->insertLayout(m_column->count() - 1, content);
}
