#include "index/text/FileNameCodec.h"

namespace {

const char16_t firstKeptByte = 0xDC80;
const char16_t lastKeptByte = 0xDCFF;

bool isKeptByte(QChar c)
{
    return c.unicode() >= firstKeptByte && c.unicode() <= lastKeptByte;
}

bool isContinuation(uchar byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at `at`, or 0; surrogates and overlong forms are not valid.
qsizetype sequenceLength(QByteArrayView bytes, qsizetype at)
{
    const uchar lead = uchar(bytes[at]);
    const qsizetype length = lead >= 0xC2 && lead <= 0xDF ? 2
        : lead >= 0xE0 && lead <= 0xEF                    ? 3
        : lead >= 0xF0 && lead <= 0xF4                    ? 4
                                                          : 0;
    if (length == 0 || at + length > bytes.size())
        return 0;
    const uchar second = uchar(bytes[at + 1]);
    const uchar low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const uchar high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (second < low || second > high)
        return 0;
    for (qsizetype i = 2; i < length; ++i) {
        if (!isContinuation(uchar(bytes[at + i])))
            return 0;
    }
    return length;
}

} // namespace

namespace FileNameCodec {

QString decode(QByteArrayView bytes)
{
    QString text = QString::fromUtf8(bytes);
    if (QByteArrayView(text.toUtf8()) == bytes)
        return text;
    text.clear();
    text.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype length = uchar(bytes[at]) < 0x80 ? 1 : sequenceLength(bytes, at);
        if (length == 0) {
            text.append(QChar(char16_t(0xDC00 + uchar(bytes[at]))));
            ++at;
            continue;
        }
        // Decoded here, not by QString::fromUtf8, which drops a byte-order mark at the start of its input:
        // a name that begins with one would lose its first three bytes.
        char32_t codePoint = length == 1 ? uchar(bytes[at]) : uchar(bytes[at]) & (0xFF >> (length + 1));
        for (qsizetype i = 1; i < length; ++i)
            codePoint = (codePoint << 6) | (uchar(bytes[at + i]) & 0x3F);
        text.append(QChar::fromUcs4(codePoint));
        at += length;
    }
    return text;
}

QByteArray encode(QStringView path)
{
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        // A low surrogate after a high one is half of a character, not a kept byte.
        if (!isKeptByte(path[i]) || (i > 0 && path[i - 1].isHighSurrogate()))
            continue;
        bytes += path.sliced(plainFrom, i - plainFrom).toUtf8();
        bytes += char(path[i].unicode() - 0xDC00);
        plainFrom = i + 1;
    }
    bytes += path.sliced(plainFrom).toUtf8();
    return bytes;
}

QString displayed(const QString &path)
{
    QString shown = path;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (isKeptByte(shown[i]) && !(i > 0 && shown[i - 1].isHighSurrogate()))
            shown[i] = QChar::ReplacementCharacter;
    }
    return shown;
}

} // namespace FileNameCodec
