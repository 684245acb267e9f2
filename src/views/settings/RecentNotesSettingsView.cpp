/*
 * Edits one number of the settings as text and saves it at each change. Text goes from
 * setRecentFilesCount() to saveSettings() and there through parseCount(); if it is no valid count,
 * the stored number stays and a line says so, while an empty field stores the default. When
 * editing ends, showStoredCount() brings the field back to the stored number. m_recentFilesCount
 * holds the text as shown, valid or not.
 */
#include "views/settings/RecentNotesSettingsView.h"

#include "services/SettingsService.h"
#include "views/controls/CustomTextField.h"
#include "views/controls/FieldLineEdit.h"
#include "views/controls/TextView.h"
#include "views/controls/Theme.h"
#include "views/settings/SettingsWriteNotice.h"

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
    , m_inputProblem(TextView::secondaryCaption(QString()))
    , m_writeNotice(new SettingsWriteNotice(settings, {QString::fromLatin1(SettingsService::Keys::recentFilesCount)}))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(standardPadding, standardPadding, standardPadding, standardPadding);
    layout->setSpacing(20);
    auto *fieldBlock = new QVBoxLayout;
    fieldBlock->setSpacing(6);
    fieldBlock->addWidget(m_field);
    fieldBlock->addWidget(m_inputProblem);
    fieldBlock->addWidget(m_writeNotice);
    layout->addLayout(fieldBlock);
    layout->addStretch(1);
    m_inputProblem->hide();
    connect(m_field, &CustomTextField::textEdited, this, &RecentNotesSettingsView::setRecentFilesCount);
    connect(m_field->input(), &FieldLineEdit::editingFinished, this, &RecentNotesSettingsView::showStoredCount);
}

// The field ends its editing as it goes, after this part of the screen is gone.
RecentNotesSettingsView::~RecentNotesSettingsView()
{
    // The field is deleted in the QWidget destructor, after m_recentFilesCount is destroyed;
    // showStoredCount() must not run then.
    disconnect(m_field->input(), nullptr, this, nullptr);
}

// Takes whole numbers from 1 to the largest int: "+7" and "007" both give 7, while "0", "-3",
// "1.5" and "" give nothing.
std::optional<int> RecentNotesSettingsView::parseCount(const QString &text)
{
    // toLongLong() alone would take blanks around the digits.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    // Parsed wider than int, so that 2147483648 can be compared and refused; a number too long
    // even for 64 bits clears ok.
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
    // Takes the same way as typed text, so loading also writes the number back.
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
    // Emptiness is checked first, because parseCount() would refuse it and the default would never
    // be stored.
    if (!m_recentFilesCount.isEmpty()) {
        const std::optional<int> count = parseCount(m_recentFilesCount);
        markNotTaken(!count);
        if (count)
            m_settings.setRecentFilesCount(*count);
        return;
    }
    markNotTaken(false);
    m_settings.setRecentFilesCount(SettingsService::defaultRecentFilesCount);
    // Filled in only once editing ends: a number typed into the emptied field must not follow "10".
    if (!m_field->input()->hasFocus())
        showStoredCount();
}

void RecentNotesSettingsView::showStoredCount()
{
    // Reads the number back instead of formatting the typed text, so "007", saved as 7, becomes
    // "7".
    const QString stored = QString::number(m_settings.recentFilesCount());
    markNotTaken(false);
    if (m_recentFilesCount == stored)
        return;
    m_recentFilesCount = stored;
    m_field->setText(stored);
}

void RecentNotesSettingsView::markNotTaken(bool notTaken)
{
    // The second number is the one still in force: after "12" and then "12x" the line names 12.
    m_inputProblem->setText(notTaken ? QString::fromLatin1(Texts::notTaken)
                                           .arg(std::numeric_limits<int>::max())
                                           .arg(m_settings.recentFilesCount())
                                     : QString());
    m_inputProblem->setColor(Theme::problemRed(m_inputProblem));
    m_inputProblem->setVisible(notTaken);
}
