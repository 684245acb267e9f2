#include "views/settings/RecentNotesSettingsView.h"

#include "services/SettingsService.h"
#include "views/controls/CustomTextField.h"

#include <QRegularExpression>
#include <QVBoxLayout>
#include <limits>

namespace {
constexpr int standardPadding = 16;
} // namespace

RecentNotesSettingsView::RecentNotesSettingsView(SettingsService &settings, QWidget *parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_field(new CustomTextField(QString::fromLatin1(Texts::fieldTitle), QString::fromLatin1(Texts::placeholder)))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(standardPadding, standardPadding, standardPadding, standardPadding);
    layout->setSpacing(20);
    layout->addWidget(m_field);
    layout->addStretch(1);
    connect(m_field, &CustomTextField::textEdited, this, &RecentNotesSettingsView::setRecentFilesCount);
}

std::optional<int> RecentNotesSettingsView::parseCount(const QString &text)
{
    // toLongLong() alone would take blanks around the digits.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || value < 1 || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

void RecentNotesSettingsView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!std::exchange(m_loaded, true))
        loadSettings();
}

void RecentNotesSettingsView::loadSettings()
{
    setRecentFilesCount(QString::number(m_settings.recentFilesCount()));
}

// Every change of the text, typed or set here, is saved at once.
void RecentNotesSettingsView::setRecentFilesCount(const QString &text)
{
    m_recentFilesCount = text;
    m_field->setText(text);
    saveSettings();
}

void RecentNotesSettingsView::saveSettings()
{
    if (!m_recentFilesCount.isEmpty()) {
        if (const std::optional<int> count = parseCount(m_recentFilesCount))
            m_settings.setRecentFilesCount(*count);
        return;
    }
    m_settings.setRecentFilesCount(SettingsService::defaultRecentFilesCount);
    setRecentFilesCount(QString::number(SettingsService::defaultRecentFilesCount));
}
