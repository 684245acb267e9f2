#pragma once
// One hit of a name, tag or full-text search of the index.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

struct IndexSearchResult {
    enum class MatchType { filename, tag, content, fullText };

    QString title;
    QString path;
    QStringList tags;
    QDateTime modificationDate;
    MatchType matchType = MatchType::filename;
    std::optional<QString> snippet;
    std::optional<double> relevanceScore;
};

using MatchType = IndexSearchResult::MatchType;
