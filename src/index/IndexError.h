#pragma once
// Failures of the index that cross threads inside a QFuture, with the texts the index reports.
#include <QException>
#include <QString>

class IndexError : public QException {
public:
    enum class Code { enumerationFailed, writeFailed };

    // detail: what SQLite said, for writeFailed.
    explicit IndexError(Code code, const QString &detail = {})
        : m_code(code)
        , m_detail(detail)
    {
    }

    Code code() const { return m_code; }
    QString description() const;

    void raise() const override { throw *this; }
    IndexError *clone() const override { return new IndexError(*this); }

private:
    Code m_code;
    QString m_detail;
};
