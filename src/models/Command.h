#pragma once
// The three slash commands of the command line, in the order they are listed, offered and tried.
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <optional>

class Command {
public:
    enum Value { newNote, searchNotes, recentNotes };

    constexpr Command(Value value)
        : m_value(value)
    {
    }

    constexpr Value value() const { return m_value; }

    QString rawValue() const;
    QString id() const { return rawValue(); }
    QString displayName() const { return rawValue(); }
    QString description() const;
    // A single emoji, drawn as text.
    QString icon() const;

    static QList<Command> allCases();
    // Exact, case-sensitive match of a raw value.
    static std::optional<Command> fromRawValue(QStringView rawValue);

    friend constexpr bool operator==(Command, Command) = default;

private:
    Value m_value;
};

size_t qHash(Command command, size_t seed = 0) noexcept;

Q_DECLARE_METATYPE(Command)
