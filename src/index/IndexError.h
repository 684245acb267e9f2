#pragma once
// Failures of the index that cross threads inside a QFuture, with the texts the index reports.
#include <QException>
#include <QString>

class IndexError : public QException {
public:
    enum class Code { enumerationFailed };

    explicit IndexError(Code code)
        : m_code(code)
    {
    }

    Code code() const { return m_code; }
    QString description() const;

    void raise() const override { throw *this; }
    IndexError *clone() const override { return new IndexError(*this); }

private:
    Code m_code;
};
