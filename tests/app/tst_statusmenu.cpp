/*
 * Builds the status menu from a key code, a modifier mask and four callbacks, then reads back its
 * entries and shortcuts. Both tests go through one helper, whose first callback counts openings in
 * m_opened and whose last supplies the update entry or a null pointer. The caller owns the menu,
 * and QMenu is a widget, so the tests need a full QApplication.
 */
#include "app/StatusMenu.h"

#include <QTest>

// The status menu's entries and the Open entry's key equivalent for the recorded hotkey.
class TestStatusMenu : public QObject {
    Q_OBJECT

private:
    // QTest runs every row on one object, so entriesInOrder sets this back to zero before it
    // counts.
    int m_opened = 0;

    std::unique_ptr<QMenu> build(int keyCode, quint64 modifiers, bool withUpdateItem = true)
    {
        return StatusMenu::build(keyCode, modifiers,
            {[this] { ++m_opened; }, [] {}, [] {},
                [withUpdateItem](QMenu *menu) {
                    // The menu is the action's parent and frees it. On a null pointer the entry is
                    // left out together with one separator, giving five entries instead of seven.
                    return withUpdateItem ? new QAction(QStringLiteral("Check for Updates..."), menu) : nullptr;
                }});
    }

private Q_SLOTS:
    void entriesInOrder_data()
    {
        QTest::addColumn<bool>("withUpdateItem");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("with the updater")
            << true << QStringList {"Open", "-", "Settings", "-", "Check for Updates...", "-", "Quit"};
        // A distribution's build, whose updates come with its packages.
        QTest::newRow("without the updater") << false << QStringList {"Open", "-", "Settings", "-", "Quit"};
    }

    void entriesInOrder()
    {
        QFETCH(bool, withUpdateItem);
        QFETCH(QStringList, entries);
        m_opened = 0;
        const auto menu = build(11, 0x180000, withUpdateItem);
        const QList<QAction *> actions = menu->actions();
        QStringList texts;
        for (const QAction *action : actions)
            texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(texts, entries);
        QCOMPARE(actions.last()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
        // Index 2 is Settings in both rows, after Open and the first separator; it has no
        // shortcut.
        QCOMPARE(actions[2]->shortcut(), QKeySequence());
        actions.first()->trigger();
        QCOMPARE(m_opened, 1);
    }

    void openShowsTheHotkey_data()
    {
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<quint64>("modifiers");
        QTest::addColumn<QString>("shortcut");
        // The mask is a sum of bits: 0x100000 for Ctrl and 0x80000 for Alt make 0x180000.
        QTest::newRow("default Ctrl+Alt+B") << 11 << quint64(0x180000) << QStringLiteral("Ctrl+Alt+B");
        QTest::newRow("Super+Shift+Space") << 49 << quint64(0x60000) << QStringLiteral("Meta+Shift+Space");
        QTest::newRow("digit") << 18 << quint64(0x100000) << QStringLiteral("Ctrl+1");
        // Digit codes do not run in the digits' order: 18 gives 1, yet 22 gives 6 and not 5.
        QTest::newRow("5 and 6 swap places") << 22 << quint64(0x80000) << QStringLiteral("Alt+6");
        // Code 0 is a real key and must not be taken for a missing one.
        QTest::newRow("A") << 0 << quint64(0x100000) << QStringLiteral("Ctrl+A");
        QTest::newRow("Return has no character") << 36 << quint64(0x100000) << QString();
        QTest::newRow("Tab has no character") << 48 << quint64(0x100000) << QString();
        QTest::newRow("minus has no character") << 27 << quint64(0x100000) << QString();
        QTest::newRow("F1 is past 49") << 122 << quint64(0x100000) << QString();
    }
    void openShowsTheHotkey()
    {
        QFETCH(int, keyCode);
        QFETCH(quint64, modifiers);
        QFETCH(QString, shortcut);
        const auto menu = build(keyCode, modifiers);
        QCOMPARE(menu->actions().first()->shortcut().toString(QKeySequence::PortableText), shortcut);
        // A hotkey without a shortcut text leaves the entry in place, so the count stays at seven.
        QCOMPARE(menu->actions().size(), 7);
    }
};

QTEST_MAIN(TestStatusMenu)
#include "tst_statusmenu.moc"
