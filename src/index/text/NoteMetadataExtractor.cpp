#include "index/text/NoteMetadataExtractor.h"

#include "common/HashtagSyntax.h"
#include "common/LoggingCategories.h"
#include "common/TextTrim.h"
#include "common/UnicodeRegex.h"
#include "index/text/ContentProcessor.h"
#include "index/text/FileNameCodec.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *const invalidEncodingMessage = "The file is not valid UTF-8 text.";
const char *const missingFileMessage = "The file does not exist.";
const char *const notRegularMessage = "The file is not a regular file.";

// Fixed, so that a hash stored by an earlier run still tells whether a note's text changed: a build keeps
// the stored row of a note it does not read again, hash included.
const size_t contentHashSeed = 0x6d697276616c65;

// A sequence cut off by the limit is dropped, so that the text before it still reads as UTF-8.
void dropCutSequence(QByteArray &bytes)
{
    qsizetype lead = bytes.size() - 1;
    while (lead >= 0 && bytes.size() - lead < 4 && (uchar(bytes.at(lead)) & 0xC0) == 0x80)
        --lead;
    if (lead < 0)
        return;
    const uchar first = uchar(bytes.at(lead));
    const qsizetype length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    if (lead + length > bytes.size())
        bytes.truncate(lead);
}

// Reads up to the limit, to the end of the file even if it has grown since fstat(2).
QByteArray readIndexedPart(int fd, QString &error)
{
    QByteArray bytes;
    char buffer[65536];
    while (bytes.size() < NoteMetadataExtractor::maxIndexedBytes) {
        const qsizetype wanted = qMin(qsizetype(sizeof buffer), NoteMetadataExtractor::maxIndexedBytes - bytes.size());
        const ssize_t count = ::read(fd, buffer, size_t(wanted));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            error = qt_error_string(errno);
            return {};
        }
        if (count == 0)
            return bytes;
        bytes.append(buffer, count);
    }
    char next;
    if (::read(fd, &next, 1) == 1)
        dropCutSequence(bytes);
    return bytes;
}

} // namespace

NoteMetadataExtractor::NoteText NoteMetadataExtractor::readNoteText(const QString &path)
{
    // O_NONBLOCK, so that a FIFO named like a note cannot block the read; the opened descriptor is
    // checked rather than the path, so that a link to a device is refused too.
    const int fd = ::open(FileNameCodec::encode(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {{}, qt_error_string(errno)};
    QByteArray bytes;
    QString error;
    struct stat status;
    if (::fstat(fd, &status) != 0)
        error = qt_error_string(errno);
    else if (!S_ISREG(status.st_mode))
        error = QString::fromLatin1(notRegularMessage);
    else
        bytes = readIndexedPart(fd, error);
    ::close(fd);
    if (!error.isEmpty())
        return {{}, error};
    // Stateless, so that a sequence cut off at the end of the file counts as invalid.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return {{}, QString::fromLatin1(invalidEncodingMessage)};
    return {text, {}};
}

std::optional<FileMetadata> NoteMetadataExtractor::extractMetadata(const QString &path)
{
    const auto fail = [&path](const QString &description) -> std::optional<FileMetadata> {
        qCCritical(
            lcTagIndex, "Failed to extract metadata from %s: %s", qUtf8Printable(path), qUtf8Printable(description));
        return std::nullopt;
    };

    // Taken before the read, so that a write during the read makes the next scan read the note again.
    const std::optional<StatSignature> signature = StatSignature::ofPath(path);
    if (!signature)
        return fail(QString::fromLatin1(missingFileMessage));

    NoteText note = readNoteText(path);
    if (!note.error.isEmpty())
        return fail(note.error);

    const ContentProcessor::ProcessedContent processed = ContentProcessor::processContent(note.text);

    FileMetadata metadata;
    metadata.url = path;
    metadata.modificationDate = signature->modificationDate();
    metadata.fileSize = signature->size;
    metadata.statSignature = *signature;
    metadata.contentHash = calculateHash(note.text);
    metadata.frontmatterTags = extractFrontmatterTags(note.text);
    metadata.contentTags = extractContentTags(note.text) + processed.hashtags;
    metadata.title = FileNameCodec::displayed(QFileInfo(path).completeBaseName());
    metadata.indexedDate = QDateTime::currentDateTime();
    metadata.fullContent = std::move(note.text);
    metadata.cleanedContent = processed.cleanedContent;
    metadata.wordCount = processed.wordCount;
    return metadata;
}

QSet<QString> NoteMetadataExtractor::extractFrontmatterTags(const QString &content)
{
    static const QString fence = QStringLiteral("---");
    static const QString listItem = QStringLiteral("  - ");

    QSet<QString> tags;
    bool inFrontmatter = false;
    qsizetype start = 0;
    while (start <= content.size() && !content.isEmpty()) {
        qsizetype end = start;
        while (end < content.size() && !TextTrim::isLineBreak(content.at(end)))
            ++end;
        const QString line = content.mid(start, end - start);
        start = end + 1;

        if (line == fence) {
            if (inFrontmatter)
                return tags;
            inFrontmatter = true;
            continue;
        }
        if (!inFrontmatter)
            continue;

        if (line.startsWith(QLatin1String("tags:")) || line.startsWith(QLatin1String("tag:"))) {
            QString value = line;
            value.remove(QLatin1String("tags:"));
            value.remove(QLatin1String("tag:"));
            value = TextTrim::trimmedBlanks(value);
            if (value.startsWith(u'[') && value.endsWith(u']') && value.size() >= 2) {
                const QStringList pieces = value.mid(1, value.size() - 2).split(u',', Qt::SkipEmptyParts);
                for (const QString &piece : pieces)
                    addTag(tags, TextTrim::trimmedBlanks(piece));
            } else {
                addTag(tags, value);
            }
        } else if (line.startsWith(listItem)) {
            QString value = line;
            value.remove(listItem);
            addTag(tags, TextTrim::trimmedBlanks(value));
        }
    }
    return tags;
}

QSet<QString> NoteMetadataExtractor::extractContentTags(const QString &content)
{
    static const QRegularExpression inlineTag
        = UnicodeRegex::make(QStringLiteral("(?<!`)#(") + HashtagSyntax::tagRun() + QLatin1Char(')'));
    QSet<QString> tags;
    for (auto it = inlineTag.globalMatch(content); it.hasNext();)
        tags.insert(it.next().captured(1).toLower());
    return tags;
}

QString NoteMetadataExtractor::calculateHash(const QString &content)
{
    const QByteArray utf8 = content.toUtf8();
    return QString::number(qint64(qHash(QByteArrayView(utf8), contentHashSeed)));
}

void NoteMetadataExtractor::addTag(QSet<QString> &tags, const QString &tag)
{
    // The empty tag is never stored: it would match every note and name none.
    if (!tag.isEmpty())
        tags.insert(tag.toLower());
}
