// The Other, Updates and /recent screens over real parts: the XDG autostart entry in the
// test's config folder, a signed update feed on a loopback HTTPS server, and the settings.
#include "LoopbackHttpsServer.h"
#include "SettingsTestServices.h"
#include "TestSupport.h"
#include "platform/update/UpdateSettings.h"
#include "views/controls/CustomAccentButton.h"
#include "views/controls/CustomCheckbox.h"
#include "views/controls/CustomTextField.h"
#include "views/controls/FieldLineEdit.h"
#include "views/controls/TextView.h"
#include "views/controls/Theme.h"
#include "views/settings/OtherSettingsView.h"
#include "views/settings/RecentNotesSettingsView.h"
#include "views/settings/SettingsWriteNotice.h"
#include "views/settings/UpdateSettingsView.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <sodium.h>

// The server and the signing keys are made once for the run, while settings, autostart entry and
// services start afresh for each test and data row. Screens are built in the tests as locals, so
// they are gone before cleanup drops the services they refer to.
class TestSettingsScreens : public QObject {
    Q_OBJECT

private:
    // A loopback check in the sanitizer build on a busy machine.
    static constexpr int feedTimeoutMs = 30000;
    LoopbackHttpsServer m_server;
    // Raw key bytes, filled in initTestCase. The secret key signs the served feed, and the public
    // key goes into the settings so that the updater can check the signature.
    unsigned char m_publicKey[crypto_sign_PUBLICKEYBYTES] {};
    unsigned char m_secretKey[crypto_sign_SECRETKEYBYTES] {};
    std::unique_ptr<SettingsTestServices> m_services;

    static QString autostartEntry() { return XdgAutostartLoginItem::defaultEntryPath(); }

    // Waits until the screen is exposed, not until it is active. Tests that depend on activation
    // call activateWindow themselves.
    template<typename Screen> void show(Screen &screen)
    {
        screen.resize(650, 500);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
    }

    // Clicks at a fixed point near the top left corner; without one, QTest would click the centre
    // of the widget.
    static void click(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(9, 9)); }

    void grab(QWidget &screen, const QString &name)
    {
        const QString path
            = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("settings-%1.png").arg(name));
        QVERIFY(screen.grab().save(path));
    }

    // Puts a feed and its signature on the server. The feed describes a 7-byte package by length
    // and SHA-256, but the package itself is not served here. Call it after useLoopbackFeed or
    // before, as long as the screen is shown later.
    void serveUpdate(const QString &version)
    {
        const QByteArray package("archive");
        const QByteArray feed = QJsonDocument(
            QJsonObject {{"version", version}, {"url", m_server.url("/mirvale.tar.gz").toString()},
                {"length", package.size()},
                {"sha256", QString::fromLatin1(QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex())}})
                                    .toJson(QJsonDocument::Compact);
        unsigned char signature[crypto_sign_BYTES];
        // Signs the exact bytes that are served below. Formatting the JSON again after this point
        // would break the signature, even with the same content. The length output is null because
        // a detached signature always has crypto_sign_BYTES bytes.
        crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char *>(feed.constData()),
            quint64(feed.size()), m_secretKey);
        m_server.setBody("/feed.json", feed);
        m_server.setBody(
            "/feed.json.sig", QByteArray(reinterpret_cast<const char *>(signature), crypto_sign_BYTES).toBase64());
    }

    // Settings that point the updater at the loopback feed, with automatic checks off.
    void useLoopbackFeed()
    {
        QSettings settings;
        settings.setValue(UpdateSettings::Keys::feedUrl, m_server.url("/feed.json").toString());
        settings.setValue(UpdateSettings::Keys::publicKey,
            QByteArray(reinterpret_cast<const char *>(m_publicKey), crypto_sign_PUBLICKEYBYTES).toBase64());
        // With this off, the check a test sees comes from showing the screen and not from the
        // updater's own schedule.
        settings.setValue(UpdateSettings::Keys::automaticallyChecks, false);
        Updater::Options options = SettingsTestServices::feedOptions();
        // Lower than the served 9.1.0, so the feed counts as an update.
        options.currentVersion = QStringLiteral("1.0.0");
        // The loopback server's own certificate is accepted as an authority, as no system store
        // would know it.
        options.extraCaCertificates = {m_server.certificate()};
        // Replaces the services from init, which were made over the other feed. The settings above
        // must be written first so that the new updater starts with them.
        m_services = std::make_unique<SettingsTestServices>(options);
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestSupport::prepareApplication();
        Theme::setAnimationsEnabled(false);
        // sodium_init gives 0 the first time, 1 if it has already run and -1 on failure, so both 0
        // and 1 are accepted. It must come before the key pair is made.
        QVERIFY(sodium_init() >= 0);
        crypto_sign_keypair(m_publicKey, m_secretKey);
        QVERIFY(m_server.start());
    }

    void init()
    {
        // A test that made the settings file a folder leaves it to this.
        if (QFileInfo(QSettings().fileName()).isDir())
            QDir(QSettings().fileName()).removeRecursively();
        TestSupport::clearSettings();
        QFile::remove(autostartEntry());
        QDir(QFileInfo(autostartEntry()).absolutePath()).removeRecursively();
        // The folder's path may hold a plain file, left by the test that blocks the folder.
        // Removing it here lets later tests create the folder; if nothing is there, the call does
        // nothing.
        QFile::remove(QFileInfo(autostartEntry()).absolutePath());
        m_server.clear();
        // Written before the services are built. It is the feed for tests that do not call
        // useLoopbackFeed.
        QSettings().setValue(UpdateSettings::Keys::feedUrl, QStringLiteral("http://127.0.0.1:9/feed.json"));
        m_services = std::make_unique<SettingsTestServices>();
    }

    void cleanup() { m_services.reset(); }

    void loginCheckboxReadsTheEntryWhenShown()
    {
        LaunchAtLoginManager &manager = m_services->launchAtLogin;
        // Goes through the manager, so the manager itself has seen the entry enabled. The file is
        // then removed behind its back, and the screen must show the disk's state rather than the
        // manager's last action.
        manager.setIsEnabled(true);
        QTRY_VERIFY(QFile::exists(autostartEntry()));
        // Switched off outside Mirvale before the screen opens.
        QVERIFY(QFile::remove(autostartEntry()));
        OtherSettingsView screen(manager);
        show(screen);
        QVERIFY(!screen.launchAtLoginCheckbox()->isChecked());
        QCOMPARE(screen.launchAtLoginCheckbox()->label(), QStringLiteral("Launch at Login"));
        grab(screen, QStringLiteral("other-screen"));
    }

    void loginCheckboxFollowsAnOutsideChangeOnActivation()
    {
        OtherSettingsView screen(m_services->launchAtLogin);
        show(screen);
        screen.activateWindow();
        QTRY_VERIFY(screen.isActiveWindow());
        QVERIFY(!screen.launchAtLoginCheckbox()->isChecked());

        // A second window that takes the activation, as a desktop's settings program would, so
        // that the screen can become active again later.
        QWidget desktopSettings;
        desktopSettings.show();
        desktopSettings.activateWindow();
        QTRY_VERIFY(desktopSettings.isActiveWindow());
        TestSupport::writeFile(QFileInfo(autostartEntry()).absolutePath(), QFileInfo(autostartEntry()).fileName(),
            "[Desktop Entry]\nType=Application\nExec=/usr/bin/mirvale\n");
        // Still unticked: the file alone does not change the checkbox while the screen is
        // inactive. Coming back to the screen is what makes it read the entry.
        QVERIFY(!screen.launchAtLoginCheckbox()->isChecked());

        screen.activateWindow();
        QTRY_VERIFY(screen.launchAtLoginCheckbox()->isChecked());
    }

    void tickingRegistersAndARefusalUnticks()
    {
        OtherSettingsView screen(m_services->launchAtLogin);
        show(screen);
        click(screen.launchAtLoginCheckbox());
        QVERIFY(QFile::exists(autostartEntry()));
        QVERIFY(screen.launchAtLoginCheckbox()->isChecked());
        click(screen.launchAtLoginCheckbox());
        QVERIFY(!QFile::exists(autostartEntry()));

        // A file where the autostart folder belongs: the entry cannot be written.
        QDir(QFileInfo(autostartEntry()).absolutePath()).removeRecursively();
        // Writes a plain file named "autostart" into the folder above, exactly where the autostart
        // folder would have to be created. The folder must be removed first or the name would be
        // taken.
        TestSupport::writeFile(
            QFileInfo(QFileInfo(autostartEntry()).absolutePath()).absolutePath(), QStringLiteral("autostart"), "x");
        click(screen.launchAtLoginCheckbox());
        // The click ticks the box before the refusal is known, so the test waits for the tick to
        // be taken back.
        QTRY_VERIFY(!screen.launchAtLoginCheckbox()->isChecked());
        QVERIFY(!m_services->launchAtLogin.isEnabled());
    }

    void automaticChecksOffDisablesTheDownloadChoice()
    {
        UpdateSettingsView screen(m_services->updates);
        show(screen);
        QVERIFY(screen.automaticCheckbox()->isChecked());
        QVERIFY(screen.downloadCheckbox()->isChecked());
        QVERIFY(screen.downloadCheckbox()->isEnabled());
        // The default feed here is not https: no check can start.
        QVERIFY(!screen.checkNowButton()->isEnabled());

        click(screen.automaticCheckbox());
        QVERIFY(!screen.automaticCheckbox()->isChecked());
        QVERIFY(!screen.downloadCheckbox()->isEnabled());
        // Disabled but still ticked: the choice is kept for when automatic checks are switched on
        // again.
        QVERIFY(screen.downloadCheckbox()->isChecked());
        // Announced just before the click on the disabled checkbox, which must leave its tick as
        // it was.
        TestSupport::expectRefusedClick();
        click(screen.downloadCheckbox());
        QVERIFY(screen.downloadCheckbox()->isChecked());
        // Kept for the next start.
        QCOMPARE(UpdateSettings().automaticallyChecksForUpdates(), false);
        QCOMPARE(UpdateSettings().automaticallyDownloadsUpdates(), true);
        grab(screen, QStringLiteral("updates-automatic-off"));

        click(screen.automaticCheckbox());
        QVERIFY(screen.downloadCheckbox()->isEnabled());
        // The same click that was refused above now takes effect, because the checkbox is enabled
        // again, and the choice is stored as off.
        click(screen.downloadCheckbox());
        QCOMPARE(UpdateSettings().automaticallyDownloadsUpdates(), false);
    }

    void aReportedUpdateShowsTheBadgeAndTheNotice()
    {
        useLoopbackFeed();
        serveUpdate(QStringLiteral("9.1.0"));
        {
            UpdateSettingsView screen(m_services->updates);
            // The screen is not shown yet, so isVisible would be false whatever the badge's state.
            // isVisibleTo asks whether the badge would appear once the screen does.
            QVERIFY(!screen.badge()->isVisibleTo(&screen));
            // Showing the screen checks in the background, which reports the update.
            show(screen);
            QVERIFY(screen.checkNowButton()->isEnabled());
            QTRY_VERIFY_WITH_TIMEOUT(screen.notice()->isVisible(), feedTimeoutMs);
            QVERIFY(screen.badge()->isVisible());
            QCOMPARE(screen.badgeVersion()->text(), QStringLiteral("(v9.1.0)"));
            grab(screen, QStringLiteral("updates-available"));
            for (auto palette : {0, 1}) {
                // The palette is set on the screen alone and goes with it, so later tests keep the
                // application's colours.
                if (palette)
                    screen.setPalette(SettingsPalettes::dark());
                grab(screen, palette ? QStringLiteral("updates-available-dark") : QStringLiteral("updates-available"));
            }
        }
        // The screen is destroyed at the end of the block above, so this shows that the finding
        // lives in the update manager and outlasts it.
        QVERIFY(m_services->updates.updateAvailable());
        // A new screen clears the update until its own check reports it again.
        UpdateSettingsView again(m_services->updates);
        show(again);
        QVERIFY(!again.notice()->isVisible());
        QVERIFY(!again.badge()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(again.notice()->isVisible(), feedTimeoutMs);
    }

    // A distribution's build: no choices, no check, and a word on where updates come from.
    void withoutTheFeedTheScreenNamesTheDistribution()
    {
        useLoopbackFeed();
        serveUpdate(QStringLiteral("9.1.0"));
        // The settings still name a working feed with a newer version on it. Only fetchesFeed
        // differs, so a screen without choices and a server without a feed request are due to that
        // option.
        Updater::Options options;
        options.fetchesFeed = false;
        m_services = std::make_unique<SettingsTestServices>(options);
        // Attached before the screen is shown, so a request made on opening would be recorded.
        QSignalSpy requests(&m_server, &LoopbackHttpsServer::requestReceived);
        UpdateSettingsView screen(m_services->updates);
        show(screen);
        QVERIFY(screen.distributionNotice());
        QVERIFY(screen.distributionNotice()->isVisible());
        QCOMPARE(screen.distributionNotice()->text(), QString::fromLatin1(UpdateSettingsView::Texts::fromDistribution));
        // The list's type is spelled out because the controls are pointers to different classes,
        // from which no common type is deduced.
        for (QWidget *choice : std::initializer_list<QWidget *> {
                 screen.automaticCheckbox(), screen.downloadCheckbox(), screen.checkNowButton()})
            QVERIFY(!choice->isVisible());
        for (auto palette : {0, 1}) {
            if (palette)
                screen.setPalette(SettingsPalettes::dark());
            grab(
                screen, palette ? QStringLiteral("updates-distribution-dark") : QStringLiteral("updates-distribution"));
        }
        // Gives an unwanted check time to reach the server; looking at once could pass merely
        // because the request was still on its way.
        QTest::qWait(200);
        // Only the feed counts: the download that the previous test's update started may still arrive.
        for (const QList<QVariant> &request : std::as_const(requests))
            QVERIFY2(!request.first().toString().startsWith(u"/feed.json"), qPrintable(request.first().toString()));
        QVERIFY(!screen.badge()->isVisible());
    }

    void openingTheRecentScreenShowsAndStoresTheCount_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        // An invalid QVariant stands for a missing key and is not written at all. A missing, zero
        // or negative count is replaced by 10, while 42 is kept.
        QTest::newRow("nothing stored") << QVariant() << "10";
        QTest::newRow("zero") << QVariant(0) << "10";
        QTest::newRow("negative") << QVariant(-3) << "10";
        QTest::newRow("a count") << QVariant(42) << "42";
    }

    void openingTheRecentScreenShowsAndStoresTheCount()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        if (stored.isValid())
            QSettings().setValue(SettingsService::Keys::recentFilesCount, stored);
        RecentNotesSettingsView screen(m_services->settings);
        // The field stays empty after construction; the count is filled in when the screen is
        // shown.
        QCOMPARE(screen.field()->text(), QString());
        show(screen);
        QCOMPARE(screen.field()->text(), shown);
        QCOMPARE(screen.field()->title(), QStringLiteral("Number of Recent Files to Show"));
        QCOMPARE(screen.field()->placeholder(), QStringLiteral("10"));
        // Showing the screen also writes the count back, so after the row with -3 the settings
        // hold 10.
        QCOMPARE(QSettings().value(SettingsService::Keys::recentFilesCount).toInt(), shown.toInt());
    }

    void recentCountFieldParsesStrictly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("notTaken");
        QTest::addColumn<QString>("shownOnceEdited");
        // Each row starts from a count of 4. For "5a" the setting stays 4, the field keeps "5a"
        // with a notice while the edit is open, and Return then brings back "4". For "+7" the
        // setting becomes 7 at once, and Return shortens the text to "7".
        QTest::newRow("a count") << "25" << 25 << "25" << false << "25";
        QTest::newRow("leading plus") << "+7" << 7 << "+7" << false << "7";
        QTest::newRow("zero") << "0" << 4 << "0" << true << "4";
        QTest::newRow("negative") << "-5" << 4 << "-5" << true << "4";
        QTest::newRow("letter after") << "5a" << 4 << "5a" << true << "4";
        QTest::newRow("space before") << " 5" << 4 << " 5" << true << "4";
        QTest::newRow("space after") << "5 " << 4 << "5 " << true << "4";
        QTest::newRow("sign alone") << "+" << 4 << "+" << true << "4";
        // The digit five from another script: only the digits 0 to 9 are taken.
        QTest::newRow("other digits") << "٥" << 4 << "٥" << true << "4";
        // One more than a signed 64-bit number holds. The next row fits 64 bits but is one more
        // than a 32-bit int holds, so a parser that narrowed the value without a check would fail
        // there.
        QTest::newRow("beyond 64 bits") << "9223372036854775808" << 4 << "9223372036854775808" << true << "4";
        QTest::newRow("beyond the setting") << "2147483648" << 4 << "2147483648" << true << "4";
        QTest::newRow("largest the setting holds")
            << "2147483647" << 2147483647 << "2147483647" << false << "2147483647";
        // Not filled in while the user is still typing.
        QTest::newRow("emptied") << "" << 10 << "" << false << "10";
    }

    void recentCountFieldParsesStrictly()
    {
        QFETCH(QString, typed);
        QFETCH(int, stored);
        QFETCH(QString, shown);
        QFETCH(bool, notTaken);
        QFETCH(QString, shownOnceEdited);
        m_services->settings.setRecentFilesCount(4);
        RecentNotesSettingsView screen(m_services->settings);
        show(screen);
        FieldLineEdit *input = screen.field()->input();
        input->setFocus();
        // One edit replacing the whole text, as a paste does.
        input->selectAll();
        if (typed.isEmpty())
            QTest::keyClick(input, Qt::Key_Delete);
        else
            input->insert(typed);
        // Checked before Return: an accepted count is stored by the edit itself, not by finishing
        // it.
        QCOMPARE(m_services->settings.recentFilesCount(), stored);
        QCOMPARE(screen.field()->text(), shown);
        QCOMPARE(screen.inputProblem()->isVisible(), notTaken);
        if (notTaken)
            QCOMPARE(screen.inputProblem()->text(),
                QStringLiteral("Not taken: a whole number from 1 to 2147483647 is needed; 4 stays in effect"));

        // Return ends the edit. The text becomes the count in effect and the notice goes, while
        // the stored value stays as the edit left it.
        QTest::keyClick(input, Qt::Key_Return);
        QCOMPARE(screen.field()->text(), shownOnceEdited);
        QVERIFY(!screen.inputProblem()->isVisible());
        QCOMPARE(m_services->settings.recentFilesCount(), stored);
    }

    void clearingThenTypingStoresWhatIsTyped()
    {
        m_services->settings.setRecentFilesCount(10);
        RecentNotesSettingsView screen(m_services->settings);
        show(screen);
        FieldLineEdit *input = screen.field()->input();
        input->setFocus();
        QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(input, Qt::Key_Backspace);
        // Emptying stores the default, but the field must not show it yet. If "10" were put back
        // here, typing 3 would give "103".
        QCOMPARE(screen.field()->text(), QString());
        QTest::keyClicks(input, QStringLiteral("3"));
        QCOMPARE(screen.field()->text(), QStringLiteral("3"));
        QCOMPARE(m_services->settings.recentFilesCount(), 3);
    }

    void aCountThatCannotBeWrittenIsSaid()
    {
        RecentNotesSettingsView screen(m_services->settings);
        show(screen);
        const QString file = QSettings().fileName();
        QFile::remove(file);
        // A folder at the settings file's path makes every write fail, whatever rights the user
        // running the test has. It is put there after the screen has opened, so the first store
        // succeeds and the edit below is the one that fails.
        QVERIFY(QDir().mkpath(file));
        FieldLineEdit *input = screen.field()->input();
        input->setFocus();
        input->selectAll();
        input->insert(QStringLiteral("7"));
        QTRY_VERIFY(screen.writeNotice()->isVisible());
        QCOMPARE(screen.writeNotice()->text(),
            QStringLiteral("RecentFilesCount was not saved: the settings file %1 is a folder").arg(file));
        QTest::keyClick(input, Qt::Key_Return);
        // The count that could not be saved is not kept: Return puts back 10, the value still in
        // effect.
        QCOMPARE(screen.field()->text(), QStringLiteral("10"));
        grab(screen, QStringLiteral("recent-not-saved"));

        QVERIFY(QDir(file).removeRecursively());
        input->selectAll();
        input->insert(QStringLiteral("8"));
        // With the folder gone, the next edit is written and its success takes the notice away
        // without a wait.
        QVERIFY(!screen.writeNotice()->isVisible());
        // Read through a new service, so the 8 comes from storage and not from the values the
        // screen's own service may hold.
        QCOMPARE(SettingsService().recentFilesCount(), 8);
    }

    void eachKeystrokeOfTheCountIsStored()
    {
        RecentNotesSettingsView screen(m_services->settings);
        show(screen);
        QSignalSpy stored(&m_services->settings, &SettingsService::settingChanged);
        QList<int> values;
        // Connected after the screen is shown, so the count stored on opening is not in the list.
        // The count is read as each signal arrives: typing "25" over the selected text stores 2,
        // then 25.
        connect(&m_services->settings, &SettingsService::settingChanged, &screen,
            [&] { values << m_services->settings.recentFilesCount(); });
        screen.field()->input()->selectAll();
        QTest::keyClicks(screen.field()->input(), QStringLiteral("25"));
        QCOMPARE(values, QList<int>({2, 25}));
        grab(screen, QStringLiteral("recent-screen"));
    }
};

QTEST_MAIN(TestSettingsScreens)
#include "tst_settingsscreens.moc"
