#pragma once
// The names a "$" parameter can take (template or folder names), each with its
// "$name" patterns compiled once, so that the line can be tested on every keystroke.
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <optional>

class ParameterNames {
public:
    ParameterNames() = default;
    explicit ParameterNames(QStringList names);

    const QStringList &names() const { return m_names; }

    // True when "$" and one of the names, then white space or the end, stands anywhere in text.
    bool anyStandsIn(const QString &text) const;
    // The index of the longest name that text names (see namingPattern); the first of equally long ones.
    std::optional<qsizetype> longestNamedIn(const QString &text) const;

    // "$" and the name where the name ends: before white space, punctuation or the end of the
    // text, but not before a further word character or "-", which would make it a longer name.
    static QRegularExpression namingPattern(const QString &name);

private:
    QStringList m_names;
    QList<QRegularExpression> m_standingPatterns;
    QList<QRegularExpression> m_namingPatterns;
};
