#pragma once
// The file name of a new note, "<title> - <stamp>.md", and the names it falls back to
// when that one is taken ("<title> - <stamp> 2.md", " 3.md", ...). The title is cut at a
// character boundary so that every name fits the file system's 255-byte limit.
#include <QString>

class NoteFileName {
public:
    static constexpr int maximumBytes = 255;

    // cleanTitle must already be free of characters a file name cannot hold.
    NoteFileName(QString cleanTitle, QString stamp);

    // attempt 1 is the plain name; attempt n > 1 adds " n" before the extension.
    QString candidate(int attempt) const;

private:
    QString m_title;
    QString m_stamp;
};
