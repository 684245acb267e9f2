/*
 * Pins down the texts, icons and identifiers that dropdown rows expose, and when two rows count as
 * equal. Commands are tested alone first; then DropdownItem is built from a hashtag, a folder, a
 * command and a template, and each is read back through the same four getters. The last slot
 * compares rows across and within kinds. Slots share no state, so each can run alone; Qt Test
 * calls a slot ending in _data first, to fill the table its namesake fetches from.
 */
#include <QTest>

#include "models/Command.h"
#include "models/DropdownItem.h"
#include "models/FolderItem.h"
#include "models/HashtagItem.h"
#include "models/ObsidianTemplate.h"

class DropdownItemsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void commandsListInOrderWithTheirTexts()
    {
        const QList<Command> all = Command::allCases();
        // The size comes first because a failed QCOMPARE leaves the slot, so at(2) is never
        // reached on a shorter list.
        QCOMPARE(all.size(), 3);
        QCOMPARE(all.at(0), Command(Command::newNote));
        QCOMPARE(all.at(1), Command(Command::searchNotes));
        QCOMPARE(all.at(2), Command(Command::recentNotes));

        const Command newNote = Command::newNote;
        QCOMPARE(newNote.rawValue(), QStringLiteral("/new_note"));
        QCOMPARE(newNote.description(), QStringLiteral("Create new note"));
        // The emoji lies beyond U+FFFF, so the QString holds it as two QChars, a surrogate pair;
        // its size is 2, not 1.
        QCOMPARE(newNote.icon(), QString::fromUtf8("\U0001F4DD"));
        const Command search = Command::searchNotes;
        QCOMPARE(search.id(), search.displayName());
        QCOMPARE(search.id(), QStringLiteral("/search_notes"));
        QCOMPARE(search.description(), QStringLiteral("Search notes in Obsidian"));
        QCOMPARE(search.icon(), QString::fromUtf8("\U0001F50D"));
        const Command recent = Command::recentNotes;
        QCOMPARE(recent.rawValue(), QStringLiteral("/recent"));
        QCOMPARE(recent.description(), QStringLiteral("Show recent notes"));
        QCOMPARE(recent.icon(), QString::fromUtf8("\U0001F550"));
    }

    void commandFromRawValue_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<int>("expected"); // -1: no command
        QTest::newRow("new note") << "/new_note" << int(Command::newNote);
        QTest::newRow("search") << "/search_notes" << int(Command::searchNotes);
        QTest::newRow("recent") << "/recent" << int(Command::recentNotes);
        // Matching is exact: a different case, a trailing blank or a missing slash gives no
        // command, not the nearest one.
        QTest::newRow("other case") << "/New_note" << -1;
        QTest::newRow("trailing blank") << "/recent " << -1;
        QTest::newRow("without slash") << "recent" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void commandFromRawValue()
    {
        QFETCH(QString, raw);
        QFETCH(int, expected);
        const std::optional<Command> command = Command::fromRawValue(raw);
        // Zero counts as a command, since an enumerator may have that value; only the -1 rows
        // expect an empty optional.
        QCOMPARE(command.has_value(), expected >= 0);
        if (command)
            QCOMPARE(int(command->value()), expected);
    }

    void hashtagDescriptions_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("description");
        QTest::newRow("one") << 1 << "1 note";
        // Zero takes the plural; only a count of exactly 1 reads "note".
        QTest::newRow("none") << 0 << "0 notes";
        QTest::newRow("many") << 12 << "12 notes";
    }
    void hashtagDescriptions()
    {
        QFETCH(int, count);
        QFETCH(QString, description);
        const DropdownItem item(HashtagItem {QStringLiteral("project-x"), count});
        QCOMPARE(item.description(), description);
        // The # belongs to the shown name alone; the id stays the bare tag.
        QCOMPARE(item.displayName(), QStringLiteral("#project-x"));
        QCOMPARE(item.id(), QStringLiteral("project-x"));
        QCOMPARE(item.icon(), QStringLiteral("number"));
    }

    void rowsOfEveryKind()
    {
        const DropdownItem folder(FolderItem {QStringLiteral("All Folders")});
        QCOMPARE(folder.id(), QStringLiteral("All Folders"));
        QCOMPARE(folder.displayName(), QStringLiteral("All Folders"));
        QCOMPARE(folder.icon(), QStringLiteral("folder"));
        QCOMPARE(folder.description(), QStringLiteral("Vault folder"));
        QVERIFY(folder.folder());
        QVERIFY(!folder.command());

        const DropdownItem command(Command(Command::recentNotes));
        QCOMPARE(command.id(), QStringLiteral("/recent"));
        QCOMPARE(command.icon(), QString::fromUtf8("\U0001F550"));
        QCOMPARE(command.description(), QStringLiteral("Show recent notes"));
        // The && keeps an empty result from being dereferenced, so a wrong kind fails the check
        // instead of crashing.
        QVERIFY(command.command() && *command.command() == Command::recentNotes);

        ObsidianTemplate regular = ObsidianTemplate::defaultTemplate();
        const DropdownItem regularRow(regular);
        QCOMPARE(regularRow.id(), regular.id.toString(QUuid::WithoutBraces).toUpper());
        // 32 hex digits and 4 hyphens make 36 characters; with braces it would be 38.
        QCOMPARE(regularRow.id().size(), 36);
        QCOMPARE(regularRow.displayName(), QStringLiteral("Default"));
        QCOMPARE(regularRow.icon(), QStringLiteral("doc.text"));
        QCOMPARE(regularRow.description(), QStringLiteral("Template for Obsidian notes"));
        QVERIFY(regularRow.obsidianTemplate() && *regularRow.obsidianTemplate() == regular);

        // Only the type changes, so the new icon and description must follow from it.
        regular.type = TemplateType::synced(QStringLiteral("/t/Default.md"));
        const DropdownItem syncedRow(regular);
        QCOMPARE(syncedRow.icon(), QStringLiteral("arrow.triangle.2.circlepath"));
        QCOMPARE(syncedRow.description(), QStringLiteral("Synced template from folder"));
    }

    void itemsEqualByIdentifier()
    {
        // Kind and count don't matter here: folder x equals hashtag x with 3 notes.
        QCOMPARE(DropdownItem(FolderItem {QStringLiteral("x")}), DropdownItem(HashtagItem {QStringLiteral("x"), 3}));
        QVERIFY(
            DropdownItem(HashtagItem {QStringLiteral("x"), 1}) != DropdownItem(HashtagItem {QStringLiteral("y"), 1}));

        ObsidianTemplate edited = ObsidianTemplate::meetingTemplate();
        edited.name = QStringLiteral("Renamed");
        // Holds only while meetingTemplate() gives the same id on each call; the changed name must
        // not affect equality.
        QCOMPARE(DropdownItem(edited), DropdownItem(ObsidianTemplate::meetingTemplate()));
        // A folder named like a template's identifier is still not that template.
        const QString idText = ObsidianTemplate::uuidString(edited.id);
        // Unlike folder x and hashtag x above, this pair must differ.
        QVERIFY(DropdownItem(FolderItem {idText}) != DropdownItem(edited));
    }
};

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(DropdownItemsTest)
#include "tst_dropdownitems.moc"
