// The settings window from the keyboard alone, over real screens: Tab visits the sidebar rows and
// then the screen's controls in reading order, the arrow keys move the sidebar's and the tab
// strip's selection, Space and Return use the focused control, the add-template sheet opens with
// its name field focused; and grabs of the screens with the focus shown, light and dark.
#include "SettingsTestServices.h"
#include "TestSupport.h"
#include "models/Command.h"
#include "platform/update/UpdateSettings.h"
#include "views/controls/CustomCheckbox.h"
#include "views/controls/CustomTabsView.h"
#include "views/controls/CustomTextField.h"
#include "views/controls/CustomTextFieldWithButton.h"
#include "views/controls/CustomTextFieldWithCheckboxAndButton.h"
#include "views/controls/FieldLineEdit.h"
#include "views/controls/SecondaryButton.h"
#include "views/controls/SingleButton.h"
#include "views/controls/TabButton.h"
#include "views/controls/Theme.h"
#include "views/settings/AddTemplateSheet.h"
#include "views/settings/BorderlessButton.h"
#include "views/settings/ObsidianVaultSettingsView.h"
#include "views/settings/OtherSettingsView.h"
#include "views/settings/SettingsSidebarRow.h"
#include "views/settings/SimpleObsidianSettingsView.h"
#include "views/settings/SimpleSettingsView.h"
#include "views/settings/TemplateEditorView.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// init builds fresh services for each test and data row, and open puts a settings window over
// them. Keys go to whichever widget has the focus, so a test first focuses a known row or control
// and then follows where the keys lead.
class TestSettingsKeyboard : public QObject {
    Q_OBJECT

private:
    // Declared before the view, which refers to these services, so that the view is destroyed
    // first here as well as in cleanup.
    std::unique_ptr<SettingsTestServices> m_services;
    std::unique_ptr<SimpleSettingsView> m_view;
    // One folder for the whole run; tests store its path as the vault and do not write into it
    // themselves.
    QTemporaryDir m_vault;

    // Builds a new window on each call, so a test may call it repeatedly. The previous window is
    // destroyed once the new one is constructed, and pointers to its rows and screens end with it.
    SimpleSettingsView &open(const QString &initialId)
    {
        m_view = std::make_unique<SimpleSettingsView>(m_services->forWindow(), initialId);
        m_view->resize(900, 600);
        m_view->show();
        m_view->activateWindow();
        // QVERIFY contains a plain return, which a function returning a reference cannot use, so
        // it sits in a lambda. A failure is recorded, and open still returns the view.
        [&] { QVERIFY(QTest::qWaitForWindowActive(m_view.get())); }();
        return *m_view;
    }

    // Looks the row up in the current view by its id; null when no row has it.
    SettingsSidebarRow *row(const QString &id) const
    {
        for (SettingsSidebarRow *candidate : m_view->rows()) {
            if (candidate->itemId() == id)
                return candidate;
        }
        return nullptr;
    }

    // The focused widget is read at each press, so successive keys follow the focus as it moves.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    // The stops Tab visits from the focused widget on, until it comes back (at most limit).
    static QList<QWidget *> tabStops(int limit = 20)
    {
        // The starting widget is the first entry. With stops A, B and C, starting at A, Tab
        // reaches B, then C, then A again, which ends the walk with A, B, C. If the focus never
        // comes back, the list ends at limit + 1 entries, 21 by default.
        QList<QWidget *> stops {QApplication::focusWidget()};
        for (int i = 0; i < limit; ++i) {
            press(Qt::Key_Tab);
            if (QApplication::focusWidget() == stops.first())
                break;
            stops << QApplication::focusWidget();
        }
        return stops;
    }

    static void save(QWidget *window, const QString &name)
    {
        // Handles pending events first, so that layout and focus changes still queued are in the
        // picture.
        QCoreApplication::processEvents();
        const QString path
            = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("keyboard-%1.png").arg(name));
        QVERIFY(window->grab().save(path));
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestSupport::prepareApplication();
        Theme::setAnimationsEnabled(false);
        QVERIFY(m_vault.isValid());
    }

    void init()
    {
        TestSupport::clearSettings();
        // Stored before the services are made, so they start with it. The address is plain http,
        // which the updater does not check, so opening the updates screen starts no fetch.
        QSettings().setValue(UpdateSettings::Keys::feedUrl, QStringLiteral("http://127.0.0.1:9/feed.json"));
        m_services = std::make_unique<SettingsTestServices>();
    }

    void cleanup()
    {
        // The view goes first because it uses the services. The default palette is put back here
        // because the dark grabs set one for the whole application and do not undo it themselves.
        m_view.reset();
        m_services.reset();
        QApplication::setPalette(QPalette());
    }

    void tabVisitsTheSidebarThenTheScreen()
    {
        m_services->settings.setObsidianFolderPath(m_vault.path());
        open(QStringLiteral("obsidianVault"));
        auto *screen = qobject_cast<ObsidianVaultSettingsView *>(m_view->detailScreen());
        QVERIFY(screen);
        m_view->rows().first()->setFocus(Qt::TabFocusReason);
        QList<QWidget *> expected;
        for (SettingsSidebarRow *sidebarRow : m_view->rows())
            expected << sidebarRow;
        // The whole list is compared, so an extra stop fails as surely as a missing one. It also
        // proves the wrap: the walk ends at this length only if Tab leads from the rebuild button
        // back to the first row.
        expected << screen->folderField()->input() << screen->folderField()->button() << screen->rebuildButton();
        QCOMPARE(tabStops(), expected);
    }

    void arrowsMoveTheSidebarSelection()
    {
        open(QStringLiteral("obsidianVault"));
        row(QStringLiteral("obsidianVault"))->setFocus(Qt::TabFocusReason);
        // The rows run globalHotkey, obsidianVault, softwareUpdates. Down goes from the second to
        // the third, and the two Ups below go back over the second to the first.
        press(Qt::Key_Down);
        QCOMPARE(m_view->selectedItem(), QStringLiteral("softwareUpdates"));
        QCOMPARE(QApplication::focusWidget(), row(QStringLiteral("softwareUpdates")));
        // Compared by class name: the selection must have changed the screen beside the sidebar,
        // not just the highlighted row.
        QCOMPARE(m_view->detailScreen()->metaObject()->className(), "UpdateSettingsView");
        press(Qt::Key_Up);
        press(Qt::Key_Up);
        QCOMPARE(m_view->selectedItem(), QStringLiteral("globalHotkey"));
        // At the top the key changes nothing.
        press(Qt::Key_Up);
        QCOMPARE(m_view->selectedItem(), QStringLiteral("globalHotkey"));
        // Space and Return select the focused row too.
        row(QStringLiteral("/recent"))->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Space);
        QCOMPARE(m_view->selectedItem(), QStringLiteral("/recent"));
        row(QStringLiteral("other"))->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Return);
        QCOMPARE(m_view->selectedItem(), QStringLiteral("other"));
    }

    void spaceTicksTheFocusedCheckbox()
    {
        open(QStringLiteral("other"));
        auto *screen = qobject_cast<OtherSettingsView *>(m_view->detailScreen());
        QVERIFY(screen);
        // The screen's first stop comes after the sidebar's last row.
        row(QStringLiteral("/recent"))->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), screen->launchAtLoginCheckbox());
        // Space ticks and then unticks. Both results are read from the manager rather than the
        // checkbox, and the second press leaves the login entry off for the tests that follow.
        press(Qt::Key_Space);
        QVERIFY(m_services->launchAtLogin.isEnabled());
        press(Qt::Key_Space);
        QVERIFY(!m_services->launchAtLogin.isEnabled());
    }

    void templatesScreenFromTheKeyboard()
    {
        open(QStringLiteral("/new_note"));
        auto *screen = qobject_cast<SimpleObsidianSettingsView *>(m_view->detailScreen());
        QVERIFY(screen);
        QCoreApplication::processEvents();
        row(QStringLiteral("/new_note"))->setFocus(Qt::TabFocusReason);
        // The walk starts at this row and passes the sidebar rows after it before it enters the
        // screen.
        const QList<QWidget *> stops = tabStops();
        const QList<TabButton *> tabs = screen->tabs()->tabButtons();
        QCOMPARE(tabs.size(), 3);
        // Reading order: the folder field and Browse, the tabs, "+", then the editor's fields.
        const qsizetype field = stops.indexOf(screen->folderField()->input());
        // Index 0 is the starting row and -1 means never visited, so a field that was reached lies
        // above 0.
        QVERIFY(field > 0);
        QCOMPARE(stops.mid(field, 6),
            (QList<QWidget *> {screen->folderField()->input(), screen->folderField()->button(), tabs.at(0), tabs.at(1),
                tabs.at(2), screen->addButton()}));
        // The "+" button was just found at field + 5. A control Tab never reached has index -1 and
        // so fails this comparison too.
        QVERIFY(stops.indexOf(screen->editor()->nameRow()->input()) > stops.indexOf(screen->addButton()));
        QVERIFY(stops.indexOf(screen->editor()->nameRow()->checkbox()) > stops.indexOf(screen->addButton()));

        // The arrows move along the tab strip and select.
        tabs.at(0)->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Right);
        QCOMPARE(screen->tabs()->selectedTabId(), tabs.at(1)->tab().id);
        // The editor must follow the strip: the second tab's template is now the one being edited.
        QCOMPARE(screen->editor()->nameRow()->text(), QStringLiteral("Meeting"));

        // Space on "+" opens the sheet with its name field focused: typing names the template.
        screen->addButton()->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Space);
        // The sheet is searched for under the top-level window, as it is not a child the screen
        // hands out.
        auto *sheet = screen->window()->findChild<AddTemplateSheet *>();
        QVERIFY(sheet);
        // The sheet may take the focus in a later turn of the event loop, so typing waits for it;
        // earlier keys would go to the widget behind.
        QTRY_COMPARE(QApplication::focusWidget(), sheet->nameField()->input());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Typed at once"));
        QCOMPARE(sheet->nameField()->text(), QStringLiteral("Typed at once"));
        // Closes the sheet without accepting, so it is not left open over the window that cleanup
        // destroys.
        sheet->reject();
    }

    void grabScreensWithTheFocusShown_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void grabScreensWithTheFocusShown()
    {
        QFETCH(bool, dark);
        if (dark)
            QApplication::setPalette(SettingsPalettes::dark());
        // The row's tag, "light" or "dark", ends each file name, so the two rows do not overwrite
        // each other's pictures.
        const QString tone = QString::fromLatin1(QTest::currentDataTag());
        m_services->settings.setObsidianFolderPath(m_vault.path());
        const QStringList ids {QStringLiteral("globalHotkey"), QStringLiteral("obsidianVault"),
            QStringLiteral("softwareUpdates"), QStringLiteral("other"), QStringLiteral("/new_note"),
            QStringLiteral("/search_notes"), QStringLiteral("/recent")};
        for (const QString &id : ids) {
            open(id);
            // The screen's first stop, reached from the sidebar's last row.
            row(QStringLiteral("/recent"))->setFocus(Qt::TabFocusReason);
            press(Qt::Key_Tab);
            // Some ids begin with a slash, which would act as a folder separator in the path:
            // "/new_note" in the dark row becomes "new_note-dark".
            save(m_view.get(), QString(id).remove(u'/') + u'-' + tone);
        }
        // The loop ended on the /recent screen, so the templates screen is opened again for the
        // pictures of single controls.
        open(QStringLiteral("/new_note"));
        auto *screen = qobject_cast<SimpleObsidianSettingsView *>(m_view->detailScreen());
        screen->editor()->nameRow()->checkbox()->setFocus(Qt::TabFocusReason);
        save(m_view.get(), QStringLiteral("templates-checkbox-") + tone);
        screen->tabs()->tabButtons().at(1)->setFocus(Qt::TabFocusReason);
        save(m_view.get(), QStringLiteral("templates-tab-") + tone);
        row(QStringLiteral("other"))->setFocus(Qt::TabFocusReason);
        save(m_view.get(), QStringLiteral("sidebar-") + tone);
        screen->addButton()->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Space);
        auto *sheet = screen->window()->findChild<AddTemplateSheet *>();
        QVERIFY(sheet);
        QTRY_COMPARE(QApplication::focusWidget(), sheet->nameField()->input());
        // The sheet is grabbed on its own, not the window behind it.
        save(sheet, QStringLiteral("sheet-") + tone);
        sheet->reject();
    }
};

QTEST_MAIN(TestSettingsKeyboard)
#include "tst_settingskeyboard.moc"
