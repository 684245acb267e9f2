#include "VersionNumber.h"

#include <QRegularExpression>

std::optional<VersionNumber> VersionNumber::parse(const QString &text)
{
    // At most 9 digits a component, so no component overflows.
    // Anchored at the very end: "$" would also match before a final newline.
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,9}(\\.[0-9]{1,9})*")));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    QList<quint64> components;
    for (const QString &part : text.split(QLatin1Char('.')))
        components.append(part.toULongLong());
    return VersionNumber(components);
}

int VersionNumber::compare(const VersionNumber &a, const VersionNumber &b)
{
    const qsizetype count = std::max(a.m_components.size(), b.m_components.size());
    for (qsizetype i = 0; i < count; ++i) {
        const quint64 left = a.m_components.value(i, 0);
        const quint64 right = b.m_components.value(i, 0);
        if (left != right)
            return left < right ? -1 : 1;
    }
    return 0;
}
