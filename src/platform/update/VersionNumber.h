#pragma once
// A release version of dot-separated numbers ("1.2.0"), compared component by component;
// missing components count as 0, so "1.2" equals "1.2.0".
#include <QList>
#include <QString>
#include <optional>

class VersionNumber {
public:
    // Empty when the text is not digits separated by single dots.
    static std::optional<VersionNumber> parse(const QString &text);

    friend bool operator==(const VersionNumber &a, const VersionNumber &b) { return compare(a, b) == 0; }
    friend bool operator<(const VersionNumber &a, const VersionNumber &b) { return compare(a, b) < 0; }
    friend bool operator>(const VersionNumber &a, const VersionNumber &b) { return compare(a, b) > 0; }

private:
    explicit VersionNumber(QList<quint64> components)
        : m_components(std::move(components))
    {
    }
    static int compare(const VersionNumber &a, const VersionNumber &b);

    QList<quint64> m_components;
};
