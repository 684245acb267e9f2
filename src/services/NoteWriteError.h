#pragma once
// A new note could not be written; carries the system's description of the failure.
#include <QException>
#include <QString>

class NoteWriteError : public QException {
public:
    explicit NoteWriteError(QString systemDescription)
        : m_description(std::move(systemDescription))
    {
    }

    QString description() const { return m_description; }

    void raise() const override { throw *this; }
    NoteWriteError *clone() const override { return new NoteWriteError(*this); }

private:
    QString m_description;
};
