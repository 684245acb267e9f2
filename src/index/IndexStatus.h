#pragma once
// The published state of the search index: not started, building, ready (with a note when it works from
// memory only or cannot write its store), updating, or failed with a message.
#include <QMetaType>
#include <QString>

class IndexStatus {
public:
    enum class Kind { error, notStarted, building, ready, updating };

    IndexStatus() = default;
    static IndexStatus notStarted() { return IndexStatus(Kind::notStarted); }
    static IndexStatus building() { return IndexStatus(Kind::building); }
    static IndexStatus ready() { return IndexStatus(Kind::ready); }
    // Ready, but searched in memory: the database could not be opened for the given reason.
    static IndexStatus readyInMemory(const QString &reason)
    {
        return IndexStatus(Kind::ready, QStringLiteral("Index in memory only: ") + reason);
    }
    // Ready, and searched in a store that cannot be written for the given reason: changes of the vault
    // are searched from memory.
    static IndexStatus readyReadOnly(const QString &reason)
    {
        return IndexStatus(Kind::ready, QStringLiteral("Index cannot be updated: ") + reason);
    }
    static IndexStatus updating() { return IndexStatus(Kind::updating); }
    static IndexStatus error(const QString &message) { return IndexStatus(Kind::error, message); }

    Kind kind() const { return m_kind; }
    // The failure's description, or why a ready index works from memory; empty otherwise.
    QString message() const { return m_message; }

    friend bool operator==(const IndexStatus &, const IndexStatus &) = default;

private:
    explicit IndexStatus(Kind kind, const QString &message = {})
        : m_kind(kind)
        , m_message(message)
    {
    }

    Kind m_kind = Kind::notStarted;
    QString m_message;
};

Q_DECLARE_METATYPE(IndexStatus)
