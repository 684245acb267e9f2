// The settings window's content as the user meets it: the sidebar's entries, the screen each
// id shows, selection by clicking anywhere in a row, screens built anew on return, and a grab
// of every screen in a light and a dark palette.
#include "SettingsTestServices.h"
#include "TestSupport.h"
#include "models/Command.h"
#include "platform/update/UpdateSettings.h"
#include "views/command/toast/ToastContainerView.h"
#include "views/command/toast/ToastView.h"
#include "views/controls/CustomAccentButton.h"
#include "views/controls/CustomTextField.h"
#include "views/controls/FieldLineEdit.h"
#include "views/controls/TextView.h"
#include "views/controls/Theme.h"
#include "views/settings/RecentNotesSettingsView.h"
#include "views/settings/SettingsSidebarRow.h"
#include "views/settings/SimpleSettingsView.h"
#include "views/settings/UpdateSettingsView.h"

#include <QDir>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <memory>

namespace {

// What the detail pane shows: the screen's class.
QString screenKind(const QWidget *screen)
{
    // metaObject() is virtual, so this gives the class the screen was created as, not QWidget. A
    // screen class without Q_OBJECT would report its base class instead.
    return QString::fromLatin1(screen->metaObject()->className());
}

// Collects all selected ids in sidebar order instead of stopping at the first, so comparing with a
// one-element list also catches two rows highlighted at once. An empty list means no row is
// highlighted.
QStringList highlightedRows(const SimpleSettingsView &view)
{
    QStringList ids;
    for (const SettingsSidebarRow *row : view.rows()) {
        if (row->isSelected())
            ids << row->itemId();
    }
    return ids;
}

// Compares ids case-sensitively and returns null when no row matches. The callers use the result
// without a check, so they must pass an id that has a row.
SettingsSidebarRow *rowOf(const SimpleSettingsView &view, const QString &id)
{
    for (SettingsSidebarRow *row : view.rows()) {
        if (row->itemId() == id)
            return row;
    }
    return nullptr;
}

// Searches all levels below the widget, but leaves out the widget itself. The texts keep the order
// in which the children are found, and the check of the command rows relies on that order.
QStringList textsIn(const QWidget *widget)
{
    QStringList texts;
    for (const TextView *text : widget->findChildren<TextView *>())
        texts << text->text();
    return texts;
}

} // namespace

// Each data row runs as init(), the test function, then cleanup(), so each starts with cleared
// settings, new services and no window. A test opens its window through open(), after it has set
// any palette or setting the window should start with.
class TestSettingsWindow : public QObject {
    Q_OBJECT

private:
    // Declared before m_view, so that even plain member destruction takes the view down before the
    // services it was built on.
    std::unique_ptr<SettingsTestServices> m_services;
    std::unique_ptr<SimpleSettingsView> m_view;

    // Builds and shows the window with the given id selected. The reference stays valid until the
    // next open() or cleanup().
    SimpleSettingsView &open(const QString &initialId)
    {
        m_view = std::make_unique<SimpleSettingsView>(m_services->forWindow(), initialId);
        m_view->resize(900, 600);
        m_view->show();
        // QVERIFY returns without a value when it fails, which a function returning a reference
        // cannot do, so it sits in a lambda. A failed wait is recorded, but open() still hands
        // back the view and the test goes on.
        [&] { QVERIFY(QTest::qWaitForWindowExposed(m_view.get())); }();
        return *m_view;
    }

    static void click(QWidget *widget, QPoint at) { QTest::mouseClick(widget, Qt::LeftButton, {}, at); }

private Q_SLOTS:
    void initTestCase()
    {
        TestSupport::prepareApplication();
        // The tests compare colours directly after a click, without waiting for a transition to
        // end.
        Theme::setAnimationsEnabled(false);
    }

    void init()
    {
        // Clearing has to come first, since it would otherwise remove the feed address set next.
        TestSupport::clearSettings();
        // No check of the real feed: an address that is not https cannot be checked.
        QSettings().setValue(UpdateSettings::Keys::feedUrl, QStringLiteral("http://127.0.0.1:9/feed.json"));
        m_services = std::make_unique<SettingsTestServices>();
    }

    // Runs after failed tests too. The view goes before its services, and the palette is reset
    // because the dark rows set it for the whole application and would otherwise colour the tests
    // that follow.
    void cleanup()
    {
        m_view.reset();
        m_services.reset();
        QApplication::setPalette(QPalette());
    }

    void sidebarListsTheGeneralScreensThenTheCommands()
    {
        const SimpleSettingsView &view = open(QStringLiteral("globalHotkey"));
        QStringList ids;
        for (const SettingsSidebarRow *row : view.rows())
            ids << row->itemId();
        // The comparison covers order and number as well as the ids, so an added or moved row
        // fails here.
        QCOMPARE(ids,
            QStringList({"globalHotkey", "obsidianVault", "softwareUpdates", "other", "/new_note", "/search_notes",
                "/recent"}));
        const QStringList sidebarTexts = textsIn(view.sidebar());
        for (const char *text : {"GENERAL", "Global Hotkey", "Obsidian Vault", "Updates", "Other", "COMMANDS"})
            QVERIFY2(sidebarTexts.contains(QString::fromUtf8(text)), text);
        // A command's id is its rawValue(), and its row shows exactly three texts: icon, id and
        // description, in that order.
        for (const Command command : Command::allCases()) {
            QCOMPARE(textsIn(rowOf(view, command.rawValue())),
                QStringList({command.icon(), command.rawValue(), command.description()}));
        }
        // Every row sits 8 inside the sidebar's edges.
        for (const SettingsSidebarRow *row : view.rows()) {
            const QRect inSidebar(row->mapTo(view.sidebar(), QPoint(0, 0)), row->size());
            QCOMPARE(inSidebar.left(), 8);
            // QRect::right() is left + width - 1, hence the extra 1. In a sidebar 200 wide, a row
            // of 184 starting at 8 has right() 191, and 200 - 191 - 1 gives 8.
            QCOMPARE(view.sidebar()->width() - inSidebar.right() - 1, 8);
        }
        QCOMPARE(view.sidebar()->width(), SimpleSettingsView::sidebarWidth);
    }

    void initialIdPicksTheScreen_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("highlighted");
        const QString hotkey = QStringLiteral("GlobalHotkeySettingsView");
        QTest::newRow("hotkey") << "globalHotkey" << hotkey << QStringList {"globalHotkey"};
        QTest::newRow("vault") << "obsidianVault"
                               << "ObsidianVaultSettingsView" << QStringList {"obsidianVault"};
        QTest::newRow("updates") << "softwareUpdates"
                                 << "UpdateSettingsView" << QStringList {"softwareUpdates"};
        QTest::newRow("other") << "other"
                               << "OtherSettingsView" << QStringList {"other"};
        QTest::newRow("new note") << "/new_note"
                                  << "SimpleObsidianSettingsView" << QStringList {"/new_note"};
        QTest::newRow("search") << "/search_notes"
                                << "SearchNotesSettingsView" << QStringList {"/search_notes"};
        QTest::newRow("recent") << "/recent"
                                << "RecentNotesSettingsView" << QStringList {"/recent"};
        // The last three ids match no row, two of them only because of their case. The window then
        // falls back to the hotkey screen and highlights nothing.
        QTest::newRow("empty id") << "" << hotkey << QStringList();
        QTest::newRow("wrong case") << "GlobalHotkey" << hotkey << QStringList();
        QTest::newRow("command in wrong case") << "/Recent" << hotkey << QStringList();
    }

    void initialIdPicksTheScreen()
    {
        QFETCH(QString, id);
        QFETCH(QString, screen);
        QFETCH(QStringList, highlighted);
        const SimpleSettingsView &view = open(id);
        // The id is kept as it was given, even when no row has it: "/Recent" stays "/Recent" while
        // the hotkey screen shows.
        QCOMPARE(view.selectedItem(), id);
        QCOMPARE(screenKind(view.detailScreen()), screen);
        QCOMPARE(highlightedRows(view), highlighted);
        QVERIFY(view.detailScreen()->isVisible());
    }

    void clickAnywhereInARowSelectsIt()
    {
        // With this capital G the id matches no row, so the window opens with nothing highlighted
        // and the highlight checked below can only come from the click.
        SimpleSettingsView &view = open(QStringLiteral("GlobalHotkey"));
        SettingsSidebarRow *other = rowOf(view, QStringLiteral("other"));
        // The empty space right of the text belongs to the row.
        click(other, QPoint(other->width() - 3, other->height() / 2));
        QCOMPARE(view.selectedItem(), QStringLiteral("other"));
        QCOMPARE(highlightedRows(view), QStringList {"other"});
        QCOMPARE(screenKind(view.detailScreen()), QStringLiteral("OtherSettingsView"));
        QCOMPARE(other->backgroundColor(), Theme::withOpacity(Theme::accentAsset(), 0.1));

        // The inset beside the rows takes no click.
        click(view.sidebar(), QPoint(3, other->mapTo(view.sidebar(), QPoint(0, other->height() / 2)).y()));
        QCOMPARE(view.selectedItem(), QStringLiteral("other"));

        SettingsSidebarRow *recent = rowOf(view, QStringLiteral("/recent"));
        click(recent, QPoint(4, 4));
        QCOMPARE(highlightedRows(view), QStringList {"/recent"});
        QCOMPARE(screenKind(view.detailScreen()), QStringLiteral("RecentNotesSettingsView"));
    }

    void aScreenLeftIsBuiltAnewOnReturn()
    {
        // Stored before the window opens, so that the screen is built with 30 in its field.
        m_services->settings.setRecentFilesCount(30);
        SimpleSettingsView &view = open(QStringLiteral("/recent"));
        auto *recent = qobject_cast<RecentNotesSettingsView *>(view.detailScreen());
        QVERIFY(recent);
        QCOMPARE(recent->field()->text(), QStringLiteral("30"));
        // With the old text selected, typing replaces it, so the field holds "abc" and not "30"
        // mixed with it. The typed text is not stored, as the 30 at the end shows.
        recent->field()->input()->selectAll();
        QTest::keyClicks(recent->field()->input(), QStringLiteral("abc"));

        // Clicking the selected row keeps the screen and what is typed in it.
        click(rowOf(view, QStringLiteral("/recent")), QPoint(4, 4));
        // Compares pointers: the same object must still be showing, not merely another screen of
        // the same class.
        QCOMPARE(view.detailScreen(), recent);
        QCOMPARE(recent->field()->text(), QStringLiteral("abc"));

        // QPointer turns null when its object is destroyed. It is checked right after the click,
        // so the old screen must be gone by the time the click returns.
        const QPointer<QWidget> left = recent;
        click(rowOf(view, QStringLiteral("other")), QPoint(4, 4));
        QVERIFY(left.isNull());
        click(rowOf(view, QStringLiteral("/recent")), QPoint(4, 4));
        // The earlier pointer refers to a destroyed screen by now, so it has to be fetched again.
        recent = qobject_cast<RecentNotesSettingsView *>(view.detailScreen());
        QVERIFY(recent);
        QCOMPARE(recent->field()->text(), QStringLiteral("30"));
    }

    void aShortWindowScrollsTheSidebar()
    {
        SimpleSettingsView &view = open(QStringLiteral("other"));
        view.resize(900, 150);
        auto *scroll = view.sidebar()->findChild<QScrollArea *>();
        QVERIFY(scroll);
        // The maximum is above zero only when the rows are taller than the space for them. The
        // check is repeated because the scroll range follows from the layout, which may come after
        // the resize.
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
    }

    void checkNowShowsItsOutcomeInTheWindow_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void checkNowShowsItsOutcomeInTheWindow()
    {
        QFETCH(bool, dark);
        if (dark)
            QApplication::setPalette(SettingsPalettes::dark());
        // Nothing answers there: the check fails at once.
        QSettings().setValue(UpdateSettings::Keys::feedUrl, QStringLiteral("https://127.0.0.1:9/feed.json"));
        // Built again after the address has changed, replacing the services init() made under the
        // first address. No view exists yet, so none is left using the old ones.
        m_services = std::make_unique<SettingsTestServices>();
        SimpleSettingsView &view = open(QStringLiteral("softwareUpdates"));
        auto *screen = qobject_cast<UpdateSettingsView *>(view.detailScreen());
        QVERIFY(screen);
        // A click on a disabled button does nothing, so the test waits until the button can be
        // used.
        QTRY_VERIFY(screen->checkNowButton()->isEnabled());
        QTest::mouseClick(screen->checkNowButton(), Qt::LeftButton);
        // The outcome arrives through the event loop, which this macro keeps running while it
        // waits up to ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(view.toastContainer()->currentToastView(), 10000);
        ToastView *toast = view.toastContainer()->currentToastView();
        QVERIFY(toast->isVisible());
        QVERIFY(toast->toast().message().startsWith(QStringLiteral("Failed to check for updates: ")));
        // Along the foot of the detail pane, clear of the sidebar.
        const auto onView = [&] { return QRect(toast->mapTo(&view, QPoint(0, 0)), toast->size()); };
        QVERIFY(onView().left() >= SimpleSettingsView::sidebarWidth);
        // onView() measures anew at each try, so the toast may still be moving when the wait
        // starts. QRect::bottom() is the last row inside, so in a view 600 high it must reach 599.
        QTRY_COMPARE(onView().bottom(), view.height() - 1);
        const QString path = QDir(QCoreApplication::applicationDirPath())
                                 .filePath(QStringLiteral("settings-toast-%1.png").arg(dark ? "dark" : "light"));
        QVERIFY(view.grab().save(path));
    }

    void grabEveryScreen_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("dark");
        // Seven ids in two palettes give fourteen grabs, each reported under its own name.
        for (const char *id :
            {"globalHotkey", "obsidianVault", "softwareUpdates", "other", "/new_note", "/search_notes", "/recent"}) {
            QTest::addRow("%s light", id) << QString::fromLatin1(id) << false;
            QTest::addRow("%s dark", id) << QString::fromLatin1(id) << true;
        }
    }

    void grabEveryScreen()
    {
        QFETCH(QString, id);
        QFETCH(bool, dark);
        if (dark)
            QApplication::setPalette(SettingsPalettes::dark());
        SimpleSettingsView &view = open(id);
        // A slash would act as a folder separator in the file name. "/new_note" in the light
        // palette becomes settings-new_note-light.png.
        const QString name = QString(id).remove(QLatin1Char('/'));
        const QString path = QDir(QCoreApplication::applicationDirPath())
                                 .filePath(QStringLiteral("settings-%1-%2.png").arg(name, dark ? "dark" : "light"));
        // The picture lands beside the test program. save() returns false when it cannot write,
        // which fails the test.
        QVERIFY(view.grab().save(path));
    }
};

// Supplies main(). The .moc include after it is needed because the Q_OBJECT class is defined in a
// .cpp file.
QTEST_MAIN(TestSettingsWindow)
#include "tst_settingswindow.moc"
