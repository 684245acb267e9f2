// libFuzzer target for creating a note from a typed line: the input is any sequence of UTF-16
// units (lone surrogates included), and whatever it is, the note must land directly inside the
// vault under a visible name, and nothing may be written anywhere else.
#include "services/NoteComposer.h"
#include "services/NoteFileWriter.h"
#include "services/NoteWriteError.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

[[noreturn]] void fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "fuzz_newnote: %s: %s\n", what, qUtf8Printable(detail));
    std::abort();
}

// The vault sits alone inside its own parent folder, so a note that escapes it by one level
// shows up as a second entry there.
class FuzzVault {
public:
    FuzzVault()
    {
        if (!m_parent.isValid() || !QDir(m_parent.path()).mkdir(QStringLiteral("vault")))
            fail("cannot create the vault", m_parent.path());
        m_path = QFileInfo(m_parent.filePath(QStringLiteral("vault"))).canonicalFilePath();
    }

    const QString &path() const { return m_path; }

    // Aborts unless the vault is empty again and is still the only entry of its parent.
    void checkUntouched() const
    {
        const auto filter = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        const QStringList beside = QDir(m_parent.path()).entryList(filter);
        if (beside != QStringList {QStringLiteral("vault")})
            fail("written outside the vault", beside.join(QLatin1Char('|')));
        const QStringList inside = QDir(m_path).entryList(filter);
        if (!inside.isEmpty())
            fail("left behind in the vault", inside.join(QLatin1Char('|')));
    }

private:
    QTemporaryDir m_parent;
    QString m_path;
};

const QDateTime fixedTime(QDate(2026, 3, 5), QTime(14, 7, 9));
const QStringList templateNames = {QStringLiteral("daily"), QStringLiteral("meeting notes")};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FuzzVault vault;

    // Little-endian pairs of bytes, as the corpus files are stored.
    std::vector<char16_t> units(size / 2);
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = char16_t(data[2 * i] | data[2 * i + 1] << 8);
    const QString line = QString::fromUtf16(units.data(), qsizetype(units.size()));

    const NoteComposer composer([] { return fixedTime; });
    const QString content = NoteComposer::extractContent(line, templateNames);
    const QString title = composer.generateTitle(content);
    const NoteFileName name = composer.generateFilename(title);

    QString written;
    try {
        written = NoteFileWriter::write(vault.path(), name, content.toUtf8());
    } catch (const NoteWriteError &error) {
        // In a healthy temporary folder only a name the composer should never give is refused.
        fail("the note was not written", error.description());
    }

    const QFileInfo note(written);
    if (note.fileName().startsWith(QLatin1Char('.')))
        fail("hidden note", written);
    const QString folder = QFileInfo(note.absolutePath()).canonicalFilePath();
    if (folder != vault.path() || !note.isFile())
        fail("note not directly inside the vault", written);
    if (!QFile::remove(written))
        fail("cannot remove the note", written);
    vault.checkUntouched();
    return 0;
}
