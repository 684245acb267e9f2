#include "views/settings/SettingsCardScreen.h"

#include "views/controls/TextView.h"
#include "views/controls/Theme.h"
#include "views/settings/RoundedPanel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

SettingsCardScreen::SettingsCardScreen(const QString &title, QWidget *parent)
    : QScrollArea(parent)
    , m_card(new RoundedPanel(cardRadius, [](const QWidget *panel) { return Theme::controlBackground(panel); }))
    , m_title(new TextView(title))
    , m_header(new QHBoxLayout)
    , m_stack(new QVBoxLayout(m_card))
{
    // Its controls take the focus; the scroll area itself is no stop for Tab.
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The pane has no background of its own: the window's shows through.
    viewport()->setAutoFillBackground(false);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(outerPadding, topPadding, outerPadding, outerPadding);
    column->setSpacing(20);
    column->addWidget(m_card);
    column->addStretch(1);

    m_title->setFont(Theme::font(Theme::TextStyle::title2, QFont::DemiBold));
    m_header->setSpacing(8);
    m_header->addWidget(m_title);
    m_header->addStretch(1);

    m_stack->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    m_stack->setSpacing(cardSpacing);
    m_stack->addLayout(m_header);

    setWidget(content);
    // setWidget() fills the content; the pane has no background of its own.
    content->setAutoFillBackground(false);
}
