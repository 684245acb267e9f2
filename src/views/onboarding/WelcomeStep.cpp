/*
 * Fills the shared page frame with the application's icon and a list of feature rows. The base
 * constructor lays out the heading first; the rows are then gathered in a layout of their own and
 * handed over as one piece of content.
 */
#include "views/onboarding/WelcomeStep.h"

#include "views/onboarding/FeatureRow.h"
#include "views/onboarding/PageIconView.h"

#include <QVBoxLayout>

// The hotkey label is joined to its description once, here: "Ctrl+Alt+B" gives "Quick access with
// Ctrl+Alt+B". The row is not updated by this class afterwards.
WelcomeStep::WelcomeStep(const QIcon &appIcon, const QString &hotkeyLabel, QWidget *parent)
    : StepPage(new PageIconView(appIcon, iconSize), QString::fromUtf8(Texts::title), QString::fromUtf8(Texts::subtitle),
        Emphasis::welcome, parent)
{
    auto *features = new QVBoxLayout;
    features->setSpacing(featureSpacing);
    // Adds to the column's own spacing, so the first row sits 24 + 20 = 44 below the subtitle.
    features->setContentsMargins(0, featuresTopPadding, 0, 0);
    const struct {
        const char *icon;
        QString title;
        QString description;
    } rows[] = {
        {"keyboard", QString::fromUtf8(Texts::hotkeyTitle), QString::fromUtf8(Texts::hotkeyDescription) + hotkeyLabel},
        {"magnifyingglass", QString::fromUtf8(Texts::searchTitle), QString::fromUtf8(Texts::searchDescription)},
        {"doc.text", QString::fromUtf8(Texts::templatesTitle), QString::fromUtf8(Texts::templatesDescription)},
    };
    for (const auto &row : rows) {
        auto *feature = new FeatureRow(QString::fromLatin1(row.icon), row.title, row.description, this);
        m_featureRows.append(feature);
        features->addWidget(feature);
    }
    addContent(features);
}
