#pragma once
// Turns the temporary files that note writes cut short (the program was killed) left in the vault
// folder into visible notes: each may hold the only copy of what was typed, so none is ever deleted.
// One younger than a minute may belong to a write still running in another instance, and stays.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <chrono>

class LeftoverNoteRecovery {
public:
    static constexpr std::chrono::minutes minimumAge {1};

    // Names each leftover "Recovered note - <its modification time>.md" (a free name, never replacing
    // a file) and returns the paths of the notes recovered. Any thread.
    static QStringList recover(const QString &folderPath, const QDateTime &now);
};
