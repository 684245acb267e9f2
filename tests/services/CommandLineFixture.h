#pragma once
// The command line's real collaborators over a temporary vault: settings pointing at it,
// three stored templates ("Default", "Meeting", "Daily Note", "Meeting" last used), the
// folders "Archive" and "Projects", and an index database of its own.
#include "IndexTestHelpers.h"
#include "TestSupport.h"

#include "index/TagIndexService.h"
#include "models/ObsidianTemplate.h"
#include "models/Toast.h"
#include "services/CommandService.h"
#include "services/CommandTemplateState.h"
#include "services/NotificationHub.h"
#include "services/ObsidianService.h"
#include "services/SettingsService.h"
#include "services/TemplateSyncService.h"
#include "services/ToastManager.h"

#include <QDir>
#include <QFuture>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

struct CommandLineFixture {
    static ObsidianTemplate regularTemplate(const QString &name, const QString &content)
    {
        return ObsidianTemplate {QUuid::createUuid(), name, content, true, TemplateType::regular()};
    }

    CommandLineFixture()
    {
        TestSupport::clearSettings();
        QDir(root.path()).mkpath(QStringLiteral("vault/Archive"));
        QDir(root.path()).mkpath(QStringLiteral("vault/Projects"));
        settings.setObsidianFolderPath(vaultPath());
        settings.setObsidianTemplates(templates);
        settings.setLastUsedTemplateId(templates.at(1).id);
        QObject::connect(&toasts, &ToastManager::currentToastChanged, [this] {
            if (const std::optional<Toast> toast = toasts.currentToast())
                toastMessages.append(toast->message());
        });
        QObject::connect(
            &commands, &CommandService::searchResultsArrived, [this](const QList<NoteSearchResult> &results) {
                QStringList names;
                for (const NoteSearchResult &result : results)
                    names.append(result.fileName);
                deliveredResults.append(names);
            });
        state.setSearchDelay(std::chrono::milliseconds(40));
    }

    QString vaultPath() const { return root.filePath(QStringLiteral("vault")); }

    QStringList notesInVault() const
    {
        return QDir(vaultPath()).entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name);
    }

    // Writes a note and indexes the vault, so that its tags are offered.
    void indexNotes(const QList<QPair<QString, QByteArray>> &notes)
    {
        for (const auto &[name, content] : notes)
            TestSupport::writeFile(vaultPath(), name, content);
        IndexTestHelpers::waitFor(tagIndex.buildIndex(vaultPath()));
    }

    // One edit as the editor reports it; a rewrite of the line by the state is pushed into
    // the editor, which reports that change as well.
    void edit(const QString &text)
    {
        state.setText(text);
        state.handleTextChange();
        takeForcedUpdate();
    }

    // Types the characters one at a time at the end of the line.
    void type(const QString &characters)
    {
        for (const QChar c : characters)
            edit(state.text() + c);
    }

    void takeForcedUpdate()
    {
        if (!state.forceTextUpdate())
            return;
        state.setForceTextUpdate(false);
        state.handleTextChange();
    }

    QStringList rowNames() const
    {
        QStringList names;
        for (const DropdownItem &item : state.dropdownItems())
            names.append(item.displayName());
        return names;
    }

    QString selectedName() const
    {
        const std::optional<DropdownItem> selected = state.selectedItem();
        return selected ? selected->displayName() : QString();
    }

    const QList<ObsidianTemplate> templates {regularTemplate(QStringLiteral("Default"), QStringLiteral("D {{title}}")),
        regularTemplate(QStringLiteral("Meeting"), QStringLiteral("M {{title}}|{{content}}")),
        regularTemplate(QStringLiteral("Daily Note"), QStringLiteral("N {{content}}"))};
    QTemporaryDir root;
    SettingsService settings;
    ToastManager toasts;
    TemplateSyncService templateSync {settings};
    TagIndexService tagIndex {root.filePath(QStringLiteral("TagIndex.db"))};
    // No test of the command line opens a note.
    ObsidianService vault {settings, toasts, templateSync, tagIndex, [](const QUrl &) {}};
    NotificationHub notifications;
    CommandService commands {settings, templateSync, vault, toasts};
    CommandTemplateState state {settings, templateSync, commands, vault, tagIndex, notifications};
    QStringList toastMessages;
    QList<QStringList> deliveredResults;
};
