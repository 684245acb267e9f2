#pragma once
// Reads the update feed, a small JSON object (see the README), into an UpdateItem.
// Only call it on bytes whose signature has been verified.
#include "platform/update/UpdateItem.h"

#include <QByteArray>
#include <QString>
#include <optional>

class UpdateFeedParser {
public:
    // Downloads are verified in memory, so their size is capped.
    static constexpr qint64 maximumDownloadLength = 256 * 1024 * 1024;

    struct Result {
        std::optional<UpdateItem> item;
        QString error; // why the feed was refused, when item is empty
    };

    static Result parse(const QByteArray &feed);
};
