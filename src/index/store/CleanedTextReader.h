#pragma once
// Reads the notes' cleaned texts back from the store, so that memory need not hold them: every row in
// one streaming pass spread over ranges of ids, each on a read-only connection of its own, or the
// texts of a few notes by path.
#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>

class QThreadPool;
class SearchConnectionPool;

class CleanedTextReader {
public:
    // Called on several threads at once with a row's cleaned text and title as UTF-8, valid for the call.
    using Filter = std::function<bool(QByteArrayView cleanedContent, QByteArrayView title)>;

    // The paths of the rows the filter accepts; absent when the store cannot be read, or once stopping
    // is set.
    static std::optional<QSet<QString>> acceptedPaths(SearchConnectionPool &connections, QThreadPool &workers,
        const Filter &accepts, const std::atomic_bool *stopping = nullptr);
    // Path to cleaned text for those of the paths that have a row.
    static QHash<QString, QString> textsOf(SearchConnectionPool &connections, const QStringList &paths);
    // Path to cleaned text for every row; empty when the store cannot be read.
    static QHash<QString, QString> allTexts(SearchConnectionPool &connections);
};
