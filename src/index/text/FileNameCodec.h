#pragma once
// Paths as the index keeps them: the bytes of a path that is valid UTF-8 as its text, and every byte that
// is not part of valid UTF-8 as a lone surrogate U+DC80 to U+DCFF, so that each path turns back into the
// very bytes that name its file. QFile::decodeName makes such bytes U+FFFD, which names no file.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace FileNameCodec {

QString decode(QByteArrayView bytes);
QByteArray encode(QStringView path);
// The path to show: each kept byte as U+FFFD.
QString displayed(const QString &path);

} // namespace FileNameCodec
