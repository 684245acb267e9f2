/*
 * Builds a fixed row, with the symbol on the left and the title stacked over the description on
 * the right; nothing changes after construction except through the child views it hands out.
 */
#include "views/onboarding/FeatureRow.h"

#include "views/controls/SymbolView.h"
#include "views/controls/TextView.h"
#include "views/controls/Theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
constexpr int rowSpacing = 12;
constexpr int textSpacing = 4;
} // namespace

FeatureRow::FeatureRow(const QString &icon, const QString &title, const QString &description, QWidget *parent)
    : QWidget(parent)
    , m_icon(new SymbolView(icon, Theme::font(Theme::TextStyle::title2).pixelSize(), Theme::accentAsset(), this))
    , m_title(new TextView(
          title, Theme::font(Theme::TextStyle::headline), TextView::Tone::primary, TextView::Lines::one, this))
    , m_description(new TextView(description, Theme::font(Theme::TextStyle::caption), TextView::Tone::secondary,
          TextView::Lines::wrapped, this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(rowSpacing);
    // Top alignment keeps the symbol beside the title when the description wraps onto several
    // lines.
    row->addWidget(m_icon, 0, Qt::AlignTop);
    auto *text = new QVBoxLayout;
    text->setSpacing(textSpacing);
    text->addWidget(m_title);
    text->addWidget(m_description);
    // The stretch gives the text all the width beside the icon column, which is the width the
    // description wraps at.
    row->addLayout(text, 1);
    // The icon's column is 30 wide whatever the symbol's own width.
    m_icon->setFixedWidth(iconColumnWidth);
}
