#pragma once
// Why stored template JSON could not be read; thrown by ObsidianTemplate's decoder.
#include <QException>
#include <QString>
#include <QStringList>

class TemplateDecodingError : public QException {
public:
    enum Kind { typeMismatch, keyNotFound, dataCorrupted };

    TemplateDecodingError(Kind kind, QStringList codingPath, QString detail);

    Kind kind() const { return m_kind; }
    // The keys (and "Index n" for array elements) leading to the value that failed.
    QStringList codingPath() const { return m_codingPath; }
    QString description() const { return m_detail; }
    TemplateDecodingError prefixed(const QString &component) const;

    void raise() const override { throw *this; }
    TemplateDecodingError *clone() const override { return new TemplateDecodingError(*this); }

private:
    Kind m_kind;
    QStringList m_codingPath;
    QString m_detail;
};
