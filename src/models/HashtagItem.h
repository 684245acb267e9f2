#pragma once
// A tag offered after "#", with the number of notes that carry it.
#include <QString>

struct HashtagItem {
    // Without its leading "#".
    QString tag;
    int count = 0;

    QString id() const { return tag; }
    QString displayName() const;
    QString icon() const;
    QString description() const;

    friend bool operator==(const HashtagItem &, const HashtagItem &) = default;
};
