#pragma once
// The names a "$" parameter can take (template or folder names), each with its
// "$name" pattern compiled once, so that the line can be tested on every keystroke.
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
    // The index of the longest name that stands in text as above; the first of equally long ones.
    std::optional<qsizetype> longestStandingIn(const QString &text) const;

private:
    QStringList m_names;
    QList<QRegularExpression> m_patterns;
};
