// Note creation on real temporary vaults: the vault check, the text steps, file names,
// the no-overwrite rule and write failures, as the user sees them on disk and in toasts.
#include "ObsidianServiceFixture.h"
#include "services/NoteComposer.h"
#include "services/NoteFileWriter.h"
#include "services/NoteWriteError.h"

#include <QFile>
#include <QLocale>
#include <QtTest>
#include <algorithm>
#include <unistd.h>

using Fixture = ObsidianServiceFixture;

namespace {

// The tail expected on a note's file name: date and time of the fixture's fixed clock, 14:07:09
// written without colons, and the extension.
const QString stamp = QStringLiteral(" - 2026-03-05 140709.md");

// Each call draws a new id, so two templates of the same name are still different ones.
ObsidianTemplate regularTemplate(const QString &name, const QString &content)
{
    return {QUuid::createUuid(), name, content, true, TemplateType::regular()};
}

} // namespace

class TestObsidianServiceNotes : public QObject {
    Q_OBJECT

private:
    // Shared by all tests and reset in init(). Settings and vault files that the service should
    // find at its start have to be in place before start() is called.
    Fixture m_fixture;

    // Creates the note and returns the text of the one new file, failing when there is not exactly one.
    QString createdNote(
        const QString &commandLine, const std::optional<ObsidianTemplate> &noteTemplate, QString *fileName)
    {
        // The new file is found by difference: the names seen before are taken out of the listing
        // made afterwards, and exactly one must be left.
        const QStringList before = m_fixture.vaultEntries();
        const auto error = finishedWithError(m_fixture.service->createNote(commandLine, noteTemplate));
        if (error)
            qWarning() << "createNote failed with" << *error << m_fixture.toastMessage();
        QStringList added = m_fixture.vaultEntries();
        for (const QString &name : before)
            added.removeOne(name);
        // Here fileName stays untouched and a null string is returned, which makes the caller's
        // comparison with the expected text fail.
        if (added.size() != 1) {
            qWarning() << "new files:" << added;
            return QString();
        }
        *fileName = added.first();
        return QString::fromUtf8(TestSupport::readFile(m_fixture.vaultPath() + QLatin1Char('/') + added.first()));
    }

private Q_SLOTS:
    void initTestCase() { TestSupport::prepareApplication(); }

    void init()
    {
        m_fixture.reset();
        // Plain comes first and is what a note without a template falls back on here; it writes
        // title and content apart, as "title|content". The names "C++" and "a.c" hold characters
        // with a special meaning in a regular expression.
        m_fixture.settings.setObsidianTemplates(
            {regularTemplate(QStringLiteral("Plain"), QStringLiteral("{{title}}|{{content}}")),
                regularTemplate(QStringLiteral("Meeting"), QStringLiteral("M:{{title}}")),
                regularTemplate(QStringLiteral("C++"), QStringLiteral("C:{{title}}")),
                regularTemplate(QStringLiteral("a.c"), QStringLiteral("A:{{title}}"))});
    }

    // An error of -1 stands for success, and %1 in a toast for the vault path. Creating a note and
    // listing notes word a missing folder differently, hence two toast columns.
    void vaultCheck_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("noteToast");
        QTest::addColumn<QString>("listingToast");
        QTest::addColumn<int>("toastType");

        const QString settingsRequired = QStringLiteral("Set up this command first in the app settings");
        QTest::newRow("unset") << "unset" << int(ObsidianError::noFolderPath) << settingsRequired << settingsRequired
                               << int(ToastType::warning);
        // An empty path counts as no path at all: same error, same warning as when it was never
        // set.
        QTest::newRow("empty") << "empty" << int(ObsidianError::noFolderPath) << settingsRequired << settingsRequired
                               << int(ToastType::warning);
        QTest::newRow("missing") << "missing" << int(ObsidianError::folderNotFound) << "Can't find the folder: %1"
                                 << "The Obsidian folder does not exist: %1" << int(ToastType::error);
        // A link whose target is gone is reported as a missing folder, not as an invalid path.
        QTest::newRow("dangling symlink")
            << "dangling" << int(ObsidianError::folderNotFound) << "Can't find the folder: %1"
            << "The Obsidian folder does not exist: %1" << int(ToastType::error);
        QTest::newRow("file") << "file" << int(ObsidianError::invalidPath) << "The path is not a directory: %1"
                              << "The path is not a directory: %1" << int(ToastType::error);
        QTest::newRow("symlink to file") << "file link" << int(ObsidianError::invalidPath)
                                         << "The path is not a directory: %1"
                                         << "The path is not a directory: %1" << int(ToastType::error);
        // A link to a real folder is a valid vault. The listing toast stays empty because the test
        // returns before it lists anything.
        QTest::newRow("symlink to folder")
            << "folder link" << -1 << "Note created successfully!" << QString() << int(ToastType::success);
    }

    void vaultCheck()
    {
        QFETCH(QString, setup);
        QFETCH(int, error);
        QFETCH(QString, noteToast);
        QFETCH(QString, listingToast);
        QFETCH(int, toastType);

        QTemporaryDir outside;
        // The path lies in a temporary folder of its own and nothing is created there for
        // "missing", so that row needs no set-up.
        const QString path = outside.filePath(QStringLiteral("vault"));
        if (setup == "unset")
            m_fixture.settings.setObsidianFolderPath(std::nullopt);
        else if (setup == "empty")
            m_fixture.settings.setObsidianFolderPath(QString());
        else
            m_fixture.settings.setObsidianFolderPath(path);
        if (setup == "dangling")
            QVERIFY(QFile::link(outside.filePath(QStringLiteral("gone")), path));
        if (setup == "file")
            TestSupport::writeFile(outside.path(), QStringLiteral("vault"), "not a folder");
        if (setup == "file link") {
            TestSupport::writeFile(outside.path(), QStringLiteral("target.txt"), "not a folder");
            QVERIFY(QFile::link(outside.filePath(QStringLiteral("target.txt")), path));
        }
        // The link leads to the fixture's own vault, so the note can be looked for in
        // vaultEntries().
        if (setup == "folder link")
            QVERIFY(QFile::link(m_fixture.vaultPath(), path));
        // QDir::System makes the listing include broken links, which the dangling row depends on.
        const QStringList outsideBefore
            = QDir(outside.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
        ObsidianService &service = m_fixture.start();

        const auto noteError = finishedWithError(service.createNote(QStringLiteral("/new_note Hello"), std::nullopt));
        QCOMPARE(noteError ? int(*noteError) : -1, error);
        QCOMPARE(m_fixture.toastMessage(), noteToast.replace(QStringLiteral("%1"), path));
        QCOMPARE(m_fixture.toastType(), std::optional(ToastType(toastType)));
        // A refused note must leave nothing behind, not even the missing folder created on the
        // way.
        QCOMPARE(QDir(outside.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System),
            outsideBefore);
        QCOMPARE(m_fixture.vaultEntries(), error < 0 ? QStringList {"Hello" + stamp} : QStringList());

        if (error < 0)
            return;
        // With the first toast gone, the checks below can only be met by a toast from the listing.
        m_fixture.toasts.dismiss();
        const auto listingError = finishedWithError(service.getRecentNotes(QStringLiteral("Projects")));
        QCOMPARE(listingError ? int(*listingError) : -1, error);
        QCOMPARE(m_fixture.toastMessage(), listingToast.replace(QStringLiteral("%1"), path));
        QCOMPARE(m_fixture.toastType(), std::optional(ToastType(toastType)));
    }

    void noteFromCommandLine_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("noteText");

        // The first line is the title and the whole text is the content. Only the file name has
        // ":" and "/" replaced, so "Plan: Q3/Q4" is stored as "Plan- Q3-Q4" but keeps its form
        // inside the note.
        QTest::newRow("title with file-name characters")
            << "/new_note  $Plain Plan: Q3/Q4\nsecond line"
            << ""
            << "Plan- Q3-Q4" + stamp << "Plan: Q3/Q4|Plan: Q3/Q4\nsecond line";
        // With no text left the title is made from the time, 14:07, and the content is empty.
        QTest::newRow("command alone") << "/new_note"
                                       << ""
                                       << "Note 14-07" + stamp << "Note 14:07|";
        // Only the first command is taken out; a second one is ordinary text.
        QTest::newRow("command twice") << "/new_note a /new_note"
                                       << ""
                                       << "a -new_note" + stamp << "a /new_note|a /new_note";
        QTest::newRow("template argument") << "/new_note  $Meeting Agenda"
                                           << "Meeting"
                                           << "Agenda" + stamp << "M:Agenda";
        // The name "Meeting Notes" also exists, from the templates folder, but "$Meeting" is
        // removed first, so "Notes" stays in the title.
        QTest::newRow("shorter name first") << "/new_note  $Meeting Notes today"
                                            << ""
                                            << "Notes today" + stamp << "Notes today|Notes today";
        QTest::newRow("longer synced name alone") << "/new_note $Meeting Notes"
                                                  << ""
                                                  << "Notes" + stamp << "Notes|Notes";
        // Names are matched with their case, so "$meeting" is ordinary text.
        QTest::newRow("unknown case") << "/new_note $meeting x"
                                      << ""
                                      << "$meeting x" + stamp << "$meeting x|$meeting x";
        // A letter right after the name means another word, so "$Meetings" is not taken for
        // "$Meeting".
        QTest::newRow("plural") << "/new_note $Meetings x"
                                << ""
                                << "$Meetings x" + stamp << "$Meetings x|$Meetings x";
        // Both tokens go, but the blanks on either side of the second one stay: "x", two blanks,
        // "y".
        QTest::newRow("every token removed") << "/new_note $Plain x $Plain y"
                                             << ""
                                             << "x  y" + stamp << "x  y|x  y";
        // The dot in the template name "a.c" stands for itself. Read as a wildcard it would match
        // "$abc" and remove it.
        QTest::newRow("metacharacters escaped") << "/new_note $abc x"
                                                << ""
                                                << "$abc x" + stamp << "$abc x|$abc x";
        // The end of a name is a word boundary. Between "+" and a blank there is none, so "$C++"
        // stays in the text; the next row has a letter after the "+", which makes one, and the
        // token goes.
        QTest::newRow("name ending in a symbol, then a blank") << "/new_note $C++ x"
                                                               << ""
                                                               << "$C++ x" + stamp << "$C++ x|$C++ x";
        QTest::newRow("name ending in a symbol, then a word") << "/new_note $C++x"
                                                              << ""
                                                              << "x" + stamp << "x|x";
        // The carriage return does not get into the title. The line ending inside the text is kept
        // as it is, and the one at the end is trimmed.
        QTest::newRow("windows line endings") << "/new_note Title\r\nBody\r\n"
                                              << ""
                                              << "Title" + stamp << "Title|Title\r\nBody";
        // The two blanks are trimmed from the file name only; the title in the note keeps them.
        QTest::newRow("blanks after the first line") << "/new_note Title  \nBody"
                                                     << ""
                                                     << "Title" + stamp << "Title  |Title  \nBody";
        QTest::newRow("emoji and right-to-left")
            << QString::fromUtf8("/new_note 🎉 שלום עולם") << "" << QString::fromUtf8("🎉 שלום עולם") + stamp
            << QString::fromUtf8("🎉 שלום עולם|🎉 שלום עולם");
        // Each of ? % * | " < > becomes one dash, while the backslash stays.
        QTest::newRow("backslash kept, the rest replaced")
            << "/new_note a\\b?c%d*e|f\"g<h>i"
            << ""
            << "a\\b-c-d-e-f-g-h-i" + stamp << "a\\b?c%d*e|f\"g<h>i|a\\b?c%d*e|f\"g<h>i";
        // Tab, NUL and DEL become dashes in the name and stay in the text. The NUL is added as a
        // QChar because inside a literal it would end the string.
        QTest::newRow("control characters")
            << QString("/new_note a\tb") + QChar(0) + "c" + QChar(0x7f) << ""
            << "a-b-c-" + stamp
            << QString("a\tb") + QChar(0) + "c" + QChar(0x7f) + "|a\tb" + QChar(0) + "c" + QChar(0x7f);
        // A leading dot would hide the file, so dots and blanks at the front are dropped from the
        // name.
        QTest::newRow("leading dots") << "/new_note .. hidden"
                                      << ""
                                      << "hidden" + stamp << ".. hidden|.. hidden";
        // Dropping the dots leaves nothing, so the name falls back to the time, while the title in
        // the note stays "...".
        QTest::newRow("only dots") << "/new_note ..."
                                   << ""
                                   << "Note 14-07" + stamp << "...|...";
        // Placeholders typed by the user are text: once the content is in place, title and content
        // are not filled again.
        QTest::newRow("title placeholder stays in content") << "/new_note a\n{{title}} {{content}}"
                                                            << ""
                                                            << "a" + stamp << "a|a\n{{title}} {{content}}";
    }

    void noteFromCommandLine()
    {
        QFETCH(QString, commandLine);
        QFETCH(QString, templateName);
        QFETCH(QString, fileName);
        QFETCH(QString, noteText);

        QTemporaryDir templates;
        // Adds a template from a folder whose name begins with that of a stored one, for the two
        // "Meeting Notes" rows. It must exist before start().
        TestSupport::writeFile(templates.path(), QStringLiteral("Meeting Notes.md"), "S:{{title}}");
        m_fixture.settings.setTemplatesFolderPath(templates.path());
        m_fixture.start();
        std::optional<ObsidianTemplate> noteTemplate;
        // An empty templateName matches no entry, so the service gets no template and has to
        // choose one itself.
        for (const ObsidianTemplate &entry : m_fixture.settings.obsidianTemplates()) {
            if (entry.name == templateName)
                noteTemplate = entry;
        }

        QString written;
        // This call fills in the file name that the next check reads, so the two cannot change
        // places.
        QCOMPARE(createdNote(commandLine, noteTemplate, &written), noteText);
        QCOMPARE(written, fileName);
        QCOMPARE(m_fixture.toastMessage(), QStringLiteral("Note created successfully!"));
        QCOMPARE(m_fixture.toastType(), std::optional(ToastType::success));
    }

    void fileNamesStayVisibleAndInsideTheVault_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("fileName");
        // Dots and blanks are dropped in any mixture, not just one run of each: ". ." goes as a
        // whole.
        QTest::newRow("dots and blanks mixed") << "/new_note . .secret plan"
                                               << "secret plan" + stamp;
        // Each slash becomes a dash, so the dots no longer name parent folders and the file stays
        // in the vault. A lone surrogate has no UTF-8 form and is stored as U+FFFD.
        QTest::newRow("lone high surrogate after a path")
            << "/new_note /../../escaped" + QString(QChar(0xD800)) << "-..-..-escaped" + QString(QChar(0xFFFD)) + stamp;
        QTest::newRow("lone low surrogate first")
            << "/new_note " + QString(QChar(0xDC00)) + "/x" << QString(QChar(0xFFFD)) + "-x" + stamp;
        // The byte-order mark is invisible. If it were kept, it would shield the dot after it from
        // being dropped.
        QTest::newRow("byte-order mark first") << "/new_note " + QString(QChar(0xFEFF)) + ".x"
                                               << "x" + stamp;
    }

    void fileNamesStayVisibleAndInsideTheVault()
    {
        QFETCH(QString, commandLine);
        QFETCH(QString, fileName);
        m_fixture.start();

        QVERIFY(!finishedWithError(m_fixture.service->createNote(commandLine, std::nullopt)));
        QCOMPARE(m_fixture.vaultEntries(), QStringList {fileName});
        // Both levels the "/../.." row could climb to are searched. The name filter keeps
        // unrelated files in those folders out of the check.
        for (const QString &above : {QStringLiteral("/.."), QStringLiteral("/../..")})
            QCOMPARE(QDir(m_fixture.vaultPath() + above).entryList({QStringLiteral("*escaped*")}), QStringList());
    }

    void writerRefusesANameThatLeavesTheFolder_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("parent folder") << "../escaped";
        QTest::newRow("sub-folder") << "sub/x";
    }

    // Calls the writer directly, without the cleaning of titles that the service does, so the
    // writer's own check is the one at work.
    void writerRefusesANameThatLeavesTheFolder()
    {
        QFETCH(QString, title);
        QTemporaryDir around;
        const QString folder = around.filePath(QStringLiteral("vault"));
        // The sub-folder exists, so "sub/x" would be a path that can be written; the refusal
        // cannot come from a missing folder.
        QVERIFY(QDir().mkpath(folder + "/sub"));
        QVERIFY_THROWS_EXCEPTION(
            NoteWriteError, NoteFileWriter::write(folder, NoteFileName(title, QStringLiteral("stamp")), "text"));
        // Hidden entries are listed too, so a temporary file left by the refused write would show
        // up.
        QCOMPARE(QDir(around.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList {QStringLiteral("vault")});
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList {QStringLiteral("sub")});
        QVERIFY(QDir(folder + "/sub").isEmpty());
    }

    void lastUsedTemplateWhenNoneGiven()
    {
        const QList<ObsidianTemplate> stored = m_fixture.settings.obsidianTemplates();
        // Entry 1 is Meeting, so the text must start with "M:" and not have the form of Plain, the
        // first template.
        m_fixture.settings.setLastUsedTemplateId(stored.at(1).id);
        m_fixture.start();
        QString written;
        QCOMPARE(createdNote(QStringLiteral("/new_note Standup"), std::nullopt, &written), QStringLiteral("M:Standup"));
    }

    void dateReadsCleanlyInEveryLocale_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"en_US", "de_DE", "ar_EG", "th_TH", "ja_JP", "ru_RU", "mn_MN", "hu_HU"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void dateReadsCleanlyInEveryLocale()
    {
        QFETCH(QString, name);
        const QLocale locale(name);
        const QDateTime time = Fixture::fixedNow();
        // The expected parts below are built with the same locale, so digits and month names are
        // compared in that locale's own writing.
        const QString date = NoteComposer::formatDate(time, locale);
        // It begins with the day, the month or the year as the locale writes them: no separator, no weekday.
        const QStringList fields {locale.toString(time.date(), QStringLiteral("d")),
            locale.toString(time.date(), QStringLiteral("MMM")), locale.toString(time.date(), QStringLiteral("yyyy"))};
        QVERIFY2(std::any_of(
                     fields.cbegin(), fields.cend(), [&date](const QString &field) { return date.startsWith(field); }),
            qPrintable(date));
        for (const QLocale::FormatType format : {QLocale::LongFormat, QLocale::ShortFormat})
            QVERIFY2(!date.contains(locale.dayName(time.date().dayOfWeek(), format)), qPrintable(date));
        // The time comes last, in the locale's short form and after a single blank.
        QVERIFY2(date.endsWith(u' ' + locale.toString(time.time(), locale.timeFormat(QLocale::ShortFormat))),
            qPrintable(date));
    }

    void dateFilledInUserLocale()
    {
        m_fixture.start();
        const ObsidianTemplate dated = regularTemplate(QStringLiteral("Dated"), QStringLiteral("{{title}} / {{date}}"));
        QString written;
        // The date is put in twice, once through the title and once through the template, on
        // either side of the " / " used to split.
        const QStringList halves = createdNote(QStringLiteral("/new_note {{date}}"), dated, &written).split(" / ");

        // The title's own {{date}} is filled too, because the date is filled last.
        QCOMPARE(halves.size(), 2);
        QCOMPARE(halves.first(), halves.last());
        const QString time = QLocale::system().toString(Fixture::fixedNow().time(), QLocale::ShortFormat);
        // More than four characters beyond the time show that a date is there as well, without
        // fixing its form.
        QVERIFY2(halves.last().contains(time) && halves.last().size() > time.size() + 4, qPrintable(halves.last()));
        QVERIFY(!halves.last().contains(QStringLiteral("{{")));
    }

    // A killed write leaves its hidden temporary file, which may hold the only copy of a note: at start
    // one a minute old becomes a visible note, under a free name, and the index finds it only then.
    void leftoversOfKilledWritesBecomeNotesAtStart()
    {
        const QString vault = m_fixture.vaultPath();
        // The age is counted back from the fixture's fixed time, not from the real clock. The file
        // is opened first because setFileTime() works only on an open file.
        const auto leave = [&vault](const QString &name, const QByteArray &text, int secondsOld) {
            TestSupport::writeFile(vault, name, text);
            QFile file(vault + QLatin1Char('/') + name);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(Fixture::fixedNow().addSecs(-secondsOld), QFileDevice::FileModificationTime));
        };
        leave(QStringLiteral(".mirvale-note-00000000000000aa.tmp"), "first unsaved", 120);
        leave(QStringLiteral(".mirvale-note-00000000000000bb.tmp"), "second unsaved", 120);
        // At 30 seconds the file is too young and may belong to a write still going on, so it must
        // stay as it is.
        leave(QStringLiteral(".mirvale-note-00000000000000cc.tmp"), "still being written", 30);
        leave(QStringLiteral(".mirvale-note-other.tmp"), "not one of ours", 120);
        TestSupport::writeFile(vault, QStringLiteral("elsewhere.md"), "a link's target");
        // The link bears a fitting name but is not a regular file of its own, so it is left alone
        // and its target is not copied into a note.
        QVERIFY(QFile::link(vault + QStringLiteral("/elsewhere.md"), vault + "/.mirvale-note-00000000000000dd.tmp"));

        m_fixture.start();
        // The name carries the time of the file, not of the start: 120 seconds before 14:07:09 is
        // 14:05:09.
        const QString recovered = QStringLiteral("Recovered note - 2026-03-05 140509");
        // The recovery may still be running when start() returns. Both files have the same time,
        // so the second gets " 2", and waiting for that name means both are done.
        QTRY_VERIFY(m_fixture.vaultEntries().contains(recovered + QStringLiteral(" 2.md")));
        QCOMPARE(m_fixture.vaultEntries(),
            QStringList({".mirvale-note-00000000000000cc.tmp", ".mirvale-note-00000000000000dd.tmp",
                ".mirvale-note-other.tmp", recovered + " 2.md", recovered + ".md", "elsewhere.md"}));
        QStringList texts {QString::fromUtf8(TestSupport::readFile(vault + "/" + recovered + ".md")),
            QString::fromUtf8(TestSupport::readFile(vault + "/" + recovered + " 2.md"))};
        // Which of the two files gets the plain name is left open, so the texts are compared in
        // sorted order.
        texts.sort();
        QCOMPARE(texts, QStringList({"first unsaved", "second unsaved"}));

        // "elsewhere" does not match the query, so only the two recovered notes may come back,
        // named without their extension.
        QFuture<QList<NoteSearchResult>> search = m_fixture.service->searchNotes(QStringLiteral("note"));
        QCOMPARE(finishedWithError(search), std::nullopt);
        QStringList found;
        for (const NoteSearchResult &note : search.result())
            found.append(note.fileName);
        found.sort();
        QCOMPARE(found, QStringList({recovered, recovered + " 2"}));
    }

    void takenNamesAreNeverReplaced()
    {
        m_fixture.start();
        // With the plain name and " 3" taken, the first new note becomes " 2" and the second has
        // to skip to " 4".
        TestSupport::writeFile(m_fixture.vaultPath(), "Same" + stamp, "the user's own note");
        TestSupport::writeFile(m_fixture.vaultPath(), "Same - 2026-03-05 140709 3.md", "another note");

        for (int i = 0; i < 2; ++i) {
            QCOMPARE(finishedWithError(m_fixture.service->createNote(QStringLiteral("/new_note Same"), std::nullopt)),
                std::nullopt);
        }

        QCOMPARE(m_fixture.vaultEntries(),
            QStringList({"Same - 2026-03-05 140709 2.md", "Same - 2026-03-05 140709 3.md",
                "Same - 2026-03-05 140709 4.md", "Same" + stamp}));
        QCOMPARE(TestSupport::readFile(m_fixture.vaultPath() + "/Same" + stamp), QByteArray("the user's own note"));
        QCOMPARE(TestSupport::readFile(m_fixture.vaultPath() + "/Same - 2026-03-05 140709 3.md"),
            QByteArray("another note"));
        QCOMPARE(
            TestSupport::readFile(m_fixture.vaultPath() + "/Same - 2026-03-05 140709 4.md"), QByteArray("Same|Same"));
    }

    // A file name may take 255 bytes in UTF-8. The rows use characters of one, two and four bytes,
    // so a limit counted in characters would not do.
    void longTitlesAreCutToFit_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("ascii") << QString(300, u'a');
        QTest::newRow("two-byte letters") << QString(300, QChar(0xe9));
        QTest::newRow("emoji pairs") << QString::fromUtf8("🎉").repeated(100);
        // The stamp and ".md" take 23 bytes and leave 232. The é with 2 bytes and 228 x make 230,
        // so a cut at 232 would fall right behind the two blanks, which must not end the title.
        QTest::newRow("mixed, blank at the cut")
            << QString::fromUtf8("é") + QString(228, u'x') + "  " + QString(100, u'y');
        QTest::newRow("very long line") << QString::fromUtf8("שלום ").repeated(20000);
    }

    void longTitlesAreCutToFit()
    {
        QFETCH(QString, title);
        m_fixture.start();
        // The second note of the same title also has to fit its " 2" into the limit.
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(finishedWithError(m_fixture.service->createNote("/new_note " + title + "\nbody", std::nullopt)),
                std::nullopt);
        }

        const QStringList names = m_fixture.vaultEntries();
        QCOMPARE(names.size(), 2);
        for (const QString &name : names) {
            QVERIFY2(name.toUtf8().size() <= 255, qPrintable(name));
            // Cutting an emoji between its two UTF-16 units would leave a lone surrogate, which
            // would show up as this character.
            QVERIFY(!name.contains(QChar::ReplacementCharacter));
            const QString cutTitle = name.left(name.indexOf(" - 2026-03-05 140709"));
            QVERIFY(title.startsWith(cutTitle));
            QVERIFY(!cutTitle.endsWith(u' '));
            const QString text = QString::fromUtf8(TestSupport::readFile(m_fixture.vaultPath() + '/' + name));
            // Only the file name is cut; title and content inside the note are complete.
            QCOMPARE(text, title + '|' + title + "\nbody");
        }
        // On two bools != means exactly one: one of the names has the number, the other has not.
        QVERIFY(names.first().endsWith(" 2.md") != names.last().endsWith(" 2.md"));
    }

    void failedWritesLeaveTheVaultAsItWas_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("systemError");
        QTest::newRow("read-only vault") << true << qt_error_string(EACCES);
        QTest::newRow("path too long") << false << qt_error_string(ENAMETOOLONG);
    }

    void failedWritesLeaveTheVaultAsItWas()
    {
        QFETCH(bool, readOnly);
        QFETCH(QString, systemError);

        QString vault = m_fixture.vaultPath();
        if (readOnly) {
            if (::geteuid() == 0)
                QSKIP("Permission bits do not stop root from writing");
            QVERIFY(QFile::setPermissions(vault, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        } else {
            // Deep enough for the temporary file, too deep for the note's name.
            while (vault.size() < 3900)
                vault += '/' + QString(150, u'd');
            // Each round adds 151 characters, so the path ends at 3900 to 4050. A slash and the
            // note's name of 223 characters bring it to at least 4124, past the 4096 bytes Linux
            // allows for a path.
            QVERIFY(QDir().mkpath(vault));
            m_fixture.settings.setObsidianFolderPath(vault);
        }
        TestSupport::writeFile(vault, QStringLiteral("Existing.md"), "kept");
        const QStringList before
            = QDir(vault).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        m_fixture.start();

        bool threw = false;
        try {
            // waitForFinished() throws again, in this thread, the exception the write ended with.
            // The title of 200 letters is what makes the full path too long.
            m_fixture.service->createNote("/new_note " + QString(200, u't'), std::nullopt).waitForFinished();
        } catch (const NoteWriteError &error) {
            threw = true;
            QCOMPARE(error.description(), systemError);
        }
        // Guards against a write that succeeds: without an exception the check inside the catch
        // block would never run.
        QVERIFY(threw);
        // waitForFinished() blocks this thread without handling events, so the toast may come only
        // once the loop runs again.
        QTRY_COMPARE(m_fixture.toastMessage(), "Can't create a note: " + systemError);
        QCOMPARE(m_fixture.toastType(), std::optional(ToastType::error));
        // Hidden files are compared too, so a temporary file left by the failed write would be
        // noticed.
        QCOMPARE(QDir(vault).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), before);
        QCOMPARE(TestSupport::readFile(vault + "/Existing.md"), QByteArray("kept"));
        // Gives the write permission back, so that the vault's content can be removed again.
        if (readOnly)
            QFile::setPermissions(vault, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
};

// The service is tested without a GUI: the generated main() creates no GUI application.
QTEST_GUILESS_MAIN(TestObsidianServiceNotes)
#include "tst_obsidianservice_notes.moc"
