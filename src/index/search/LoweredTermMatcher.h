#pragma once
// Tells whether the lower-cased form of a UTF-8 text holds every word of a query, as QString::toLower()
// and QString::contains() would, mostly without decoding it: a word in ASCII is looked for in the bytes
// themselves, with ASCII letters folded. Only a text with a character whose lower case is ASCII ("İ",
// the Kelvin sign), or a word outside ASCII, is decoded and lower-cased. Safe to share between threads.
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

class LoweredTermMatcher {
public:
    // The words already lower-cased.
    explicit LoweredTermMatcher(const QStringList &loweredTerms);

    // Every word in the text or the title (each word in either).
    bool holdsEveryTerm(QByteArrayView text, QByteArrayView title) const;

private:
    struct Term {
        QString lowered;
        QByteArray ascii; // empty unless the word is ASCII
        std::array<qsizetype, 256> skip {}; // how far the search moves on after each folded byte
    };

    static bool foldedContains(QByteArrayView text, const Term &term);

    QList<Term> m_terms;
};
