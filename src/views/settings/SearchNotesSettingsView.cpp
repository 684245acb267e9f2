/*
 * Builds a static page of one symbol above three wrapped, centred texts, held in the vertical
 * middle by equal stretches. The widgets are created without a parent and pass to the screen when
 * they enter its layout. After construction the only thing that still changes is the symbol's
 * colour, which follows the palette.
 */
#include "views/settings/SearchNotesSettingsView.h"

#include "views/controls/SymbolView.h"
#include "views/controls/TextView.h"
#include "views/controls/Theme.h"

#include <QEvent>
#include <QVBoxLayout>

namespace {
constexpr int symbolSize = 48;
constexpr int standardPadding = 16;

TextView *centredText(const char *text, QFont font, TextView::Tone tone)
{
    auto *view = new TextView(QString::fromUtf8(text), font, tone, TextView::Lines::wrapped);
    view->setAlignment(Qt::AlignHCenter);
    return view;
}
} // namespace

SearchNotesSettingsView::SearchNotesSettingsView(QWidget *parent)
    : QWidget(parent)
    , m_symbol(new SymbolView(QStringLiteral("magnifyingglass.circle"), symbolSize, Theme::secondary(this)))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(standardPadding, standardPadding, standardPadding, standardPadding);
    layout->setSpacing(20);
    layout->addStretch(1);
    layout->addWidget(m_symbol, 0, Qt::AlignHCenter);
    layout->addWidget(
        centredText(Texts::title, Theme::font(Theme::TextStyle::title2, QFont::DemiBold), TextView::Tone::primary));
    layout->addWidget(centredText(Texts::description, Theme::font(Theme::TextStyle::body), TextView::Tone::secondary));
    TextView *note
        = centredText(Texts::noConfiguration, Theme::font(Theme::TextStyle::caption), TextView::Tone::secondary);
    // These 10 pixels come on top of the layout's spacing of 20, which sets the note further from
    // the description than the other texts are from each other.
    note->setContentsMargins(0, 10, 0, 0);
    layout->addWidget(note);
    layout->addStretch(1);
}

void SearchNotesSettingsView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The symbol was given a colour value at construction, so it has to be handed the new one when
    // the palette changes.
    if (event->type() == QEvent::PaletteChange)
        m_symbol->setColor(Theme::secondary(this));
}
