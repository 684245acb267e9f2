#include "services/ParameterNames.h"

#include "common/UnicodeRegex.h"

ParameterNames::ParameterNames(QStringList names)
    : m_names(std::move(names))
{
    m_patterns.reserve(m_names.size());
    for (const QString &name : std::as_const(m_names))
        m_patterns.append(
            UnicodeRegex::make(QStringLiteral("\\$") + QRegularExpression::escape(name) + QStringLiteral("(?=\\s|$)")));
}

bool ParameterNames::anyStandsIn(const QString &text) const
{
    for (const QRegularExpression &pattern : m_patterns) {
        if (pattern.match(text).hasMatch())
            return true;
    }
    return false;
}

std::optional<qsizetype> ParameterNames::longestStandingIn(const QString &text) const
{
    std::optional<qsizetype> best;
    for (qsizetype i = 0; i < m_patterns.size(); ++i) {
        if (best && m_names.at(i).size() <= m_names.at(*best).size())
            continue;
        if (m_patterns.at(i).match(text).hasMatch())
            best = i;
    }
    return best;
}
