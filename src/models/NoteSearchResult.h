#pragma once
// One note in a result list (searches and recent notes). Every list gets fresh identifiers,
// so the same note has a different id in every list.
#include <QFileInfo>
#include <QMetaType>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <optional>

struct NoteSearchResult {
    QUuid id;
    // The file name without its last extension: "a.b.md" shows as "a.b".
    QString fileName;
    QString filePath;
    QUrl fileURL;
    std::optional<QString> snippet;
    std::optional<double> relevanceScore;
    bool isFullTextResult = false;

    // A result for the note at an absolute path, with no snippet or score.
    static NoteSearchResult forNote(const QString &absolutePath)
    {
        return {QUuid::createUuid(), QFileInfo(absolutePath).completeBaseName(), absolutePath,
            QUrl::fromLocalFile(absolutePath), std::nullopt, std::nullopt, false};
    }
};

Q_DECLARE_METATYPE(NoteSearchResult)
