#pragma once
// Where a template lives: kept in the settings (regular) or backed by a .md file (synced).
#include <QString>
#include <optional>

class TemplateType {
public:
    static TemplateType regular() { return TemplateType(std::nullopt); }
    static TemplateType synced(const QString &filePath) { return TemplateType(filePath); }

    bool isSynced() const { return m_filePath.has_value(); }
    // The absolute path of the template's file; empty for a regular template.
    QString filePath() const { return m_filePath.value_or(QString()); }

    friend bool operator==(const TemplateType &, const TemplateType &) = default;

private:
    explicit TemplateType(std::optional<QString> filePath)
        : m_filePath(std::move(filePath))
    {
    }

    std::optional<QString> m_filePath;
};
