/*
 * Stacks a title row above a box and decides which of the two shows the icon. The title and icon
 * setters store their value and call applyIconRule(), which derives all visibility from both, so
 * the order of the calls does not matter. The constructor ends with the same call to set the
 * initial state.
 */
#include "views/controls/TitledField.h"

#include "views/controls/FieldBox.h"
#include "views/controls/FieldTitleRow.h"
#include "views/controls/SymbolView.h"
#include "views/controls/Theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
constexpr int focusTransitionMs = 150;
} // namespace

TitledField::TitledField(const QString &title, InBoxIcon inBoxIcon, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_inBoxIcon(inBoxIcon)
    , m_titleRow(new FieldTitleRow(this))
    , m_box(new FieldBox(this))
    , m_boxRow(new QHBoxLayout(m_box))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_titleRow);
    layout->addWidget(m_box);
    m_boxRow->setSpacing(8);
    // Without this permission no box icon is created, and an untitled field shows no icon at all.
    if (m_inBoxIcon == InBoxIcon::allowed) {
        m_boxIcon = new SymbolView(QString(), 14, Theme::secondary(this), m_box);
        m_boxRow->addWidget(m_boxIcon, 0, Qt::AlignVCenter);
        // Focus also leaves while the field is torn down, so the handler touches only the icon.
        connect(m_box, &FieldBox::focusChanged, m_boxIcon, [icon = m_boxIcon](bool focused) {
            icon->setColor(focused ? Theme::accentAsset() : Theme::secondary(icon), focusTransitionMs);
        });
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    applyIconRule();
}

void TitledField::setTitle(const QString &title)
{
    m_title = title;
    applyIconRule();
}

void TitledField::setIcon(const QString &symbolName)
{
    m_icon = symbolName;
    applyIconRule();
}

void TitledField::applyIconRule()
{
    const bool hasTitle = !m_title.isEmpty();
    m_titleRow->setVisible(hasTitle);
    m_titleRow->setTitle(m_title);
    // With a title the icon sits in the title row and the box icon hides; without one the row is
    // hidden and the box icon shows if a name is set.
    m_titleRow->setIcon(hasTitle ? m_icon : QString());
    if (m_boxIcon) {
        m_boxIcon->setSymbolName(m_icon);
        m_boxIcon->setVisible(!hasTitle && !m_icon.isEmpty());
    }
}
