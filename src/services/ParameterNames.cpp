/*
 * Compiles two patterns per name up front and in the order of the names, so that an index into
 * either pattern list is also an index into the names.
 */
#include "services/ParameterNames.h"

#include "common/UnicodeRegex.h"

ParameterNames::ParameterNames(QStringList names)
    : m_names(std::move(names))
{
    m_standingPatterns.reserve(m_names.size());
    m_namingPatterns.reserve(m_names.size());
    for (const QString &name : std::as_const(m_names)) {
        m_standingPatterns.append(
            UnicodeRegex::make(QStringLiteral("\\$") + QRegularExpression::escape(name) + QStringLiteral("(?=\\s|$)")));
        m_namingPatterns.append(namingPattern(name));
    }
}

QRegularExpression ParameterNames::namingPattern(const QString &name)
{
    // Finds "$Daily" in "$Daily, x" but not in "$Daily-2" or "$Dailyx".
    return UnicodeRegex::make(QStringLiteral("\\$") + QRegularExpression::escape(name) + QStringLiteral("(?![")
        + UnicodeRegex::wordClassMembers() + QStringLiteral("-])"));
}

bool ParameterNames::anyStandsIn(const QString &text) const
{
    for (const QRegularExpression &pattern : m_standingPatterns) {
        if (pattern.match(text).hasMatch())
            return true;
    }
    return false;
}

std::optional<qsizetype> ParameterNames::longestNamedIn(const QString &text) const
{
    std::optional<qsizetype> best;
    for (qsizetype i = 0; i < m_namingPatterns.size(); ++i) {
        // Only a strictly longer name can win, so others skip the match: if "ab", "abc" and "xyz"
        // are all named, index 1 stays.
        if (best && m_names.at(i).size() <= m_names.at(*best).size())
            continue;
        if (m_namingPatterns.at(i).match(text).hasMatch())
            best = i;
    }
    return best;
}
