#include "index/search/LoweredTermMatcher.h"

#include <cstring>
#include <optional>

namespace {

constexpr std::array<unsigned char, 256> asciiFolding = [] {
    std::array<unsigned char, 256> folding {};
    for (int c = 0; c < 256; ++c)
        folding[size_t(c)]
            = c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : static_cast<unsigned char>(c);
    return folding;
}();

bool isAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// The characters whose lower case holds ASCII letters: U+0130 ("i" and a combining dot) and the Kelvin
// sign U+212A ("k"). A text without them has ASCII letters in its lower case only where it had them.
bool mayLowerToAscii(QByteArrayView text)
{
    const auto holds = [text](const char *bytes, size_t size) {
        return memmem(text.data(), size_t(text.size()), bytes, size) != nullptr;
    };
    return holds("\xC4\xB0", 2) || holds("\xE2\x84\xAA", 3);
}

} // namespace

LoweredTermMatcher::LoweredTermMatcher(const QStringList &loweredTerms)
{
    for (const QString &lowered : loweredTerms) {
        Term term;
        term.lowered = lowered;
        if (isAscii(lowered) && !lowered.isEmpty()) {
            term.ascii = lowered.toLatin1();
            const qsizetype size = term.ascii.size();
            term.skip.fill(size);
            for (qsizetype i = 0; i + 1 < size; ++i)
                term.skip[static_cast<unsigned char>(term.ascii.at(i))] = size - 1 - i;
        }
        m_terms.append(std::move(term));
    }
}

// Boyer-Moore-Horspool over the folded bytes. A word in ASCII never matches inside a character of
// several bytes, all of which are 0x80 or above.
bool LoweredTermMatcher::foldedContains(QByteArrayView text, const Term &term)
{
    const auto *haystack = reinterpret_cast<const unsigned char *>(text.data());
    const auto *needle = reinterpret_cast<const unsigned char *>(term.ascii.constData());
    const qsizetype size = term.ascii.size();
    const qsizetype last = size - 1;
    for (qsizetype at = 0; at + size <= text.size();) {
        const unsigned char end = asciiFolding[haystack[at + last]];
        if (end == needle[last]) {
            qsizetype i = 0;
            while (i < last && asciiFolding[haystack[at + i]] == needle[i])
                ++i;
            if (i == last)
                return true;
        }
        at += term.skip[end];
    }
    return false;
}

bool LoweredTermMatcher::holdsEveryTerm(QByteArrayView text, QByteArrayView title) const
{
    std::optional<QString> loweredText;
    std::optional<QString> loweredTitle;
    std::optional<bool> textMayLower;
    for (const Term &term : m_terms) {
        if (!term.ascii.isEmpty()) {
            if (foldedContains(title, term) || foldedContains(text, term))
                continue;
            if (!textMayLower)
                textMayLower = mayLowerToAscii(text) || mayLowerToAscii(title);
            if (!*textMayLower)
                return false;
        }
        if (!loweredTitle)
            loweredTitle = QString::fromUtf8(title).toLower();
        if (loweredTitle->contains(term.lowered))
            continue;
        if (!loweredText)
            loweredText = QString::fromUtf8(text).toLower();
        if (!loweredText->contains(term.lowered))
            return false;
    }
    return true;
}
