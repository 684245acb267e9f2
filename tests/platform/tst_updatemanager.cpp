/*
 * Runs the update manager from the signed feed through to the menu, the toasts and the downloaded
 * file. Each test decides what a loopback HTTPS server serves, starts a check and compares the
 * toasts, the opened addresses and the download folder with what it expects. initTestCase makes
 * the key pair and starts the server once, since the feeds and the settings are built from them,
 * and init then returns settings, server, records and folder to a known state. Settings that a
 * manager should find at its start are changed before makeManager is called.
 */
#include "LoopbackHttpsServer.h"
#include "TestSupport.h"
#include "platform/update/UpdateManager.h"
#include "platform/update/UpdateSettings.h"
#include "platform/update/VersionNumber.h"
#include "services/ToastManager.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <sodium.h>

// Receives the addresses the manager hands to the desktop.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Kept in order of opening, so that a test can compare the whole list and notice an extra
    // address.
    QList<QUrl> opened;
public Q_SLOTS:
    // Called by name through QDesktopServices, so the name has to match the one given to
    // setUrlHandler.
    void open(const QUrl &url) { opened.append(url); }
};

// The update manager against a real loopback HTTPS server and a key pair made here.
class TestUpdateManager : public QObject {
    Q_OBJECT

private:
    LoopbackHttpsServer m_server;
    QTemporaryDir m_downloads;
    // Filled in by initTestCase. The public half goes into the settings for the manager to check
    // with, the secret half stays here for sign.
    unsigned char m_publicKey[crypto_sign_PUBLICKEYBYTES] {};
    unsigned char m_secretKey[crypto_sign_SECRETKEYBYTES] {};
    ToastManager m_toasts;
    // The messages in the order in which they became the current toast, since the last init.
    QStringList m_shownToasts;
    UrlRecorder m_urls;
    // 24 bytes a hundred times over, 2400 in all. It need not be a real archive, because what gets
    // checked is its size, digest and signature.
    const QByteArray m_package = QByteArray("mirvale release archive ").repeated(100);

    // A signature over the exact bytes, kept apart from them and sent as base64. Its length is
    // fixed, so libsodium is not asked to report it.
    QByteArray sign(const QByteArray &bytes) const
    {
        unsigned char signature[crypto_sign_BYTES];
        crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char *>(bytes.constData()),
            quint64(bytes.size()), m_secretKey);
        return QByteArray(reinterpret_cast<const char *>(signature), crypto_sign_BYTES).toBase64();
    }

    // A feed that is right in every field and matches m_package, so that a test spoils just what
    // it overrides. An override replaces a field of the same name, as with "url", or adds a new
    // one, as with "infoURL". QJsonObject keeps its keys sorted, so equal arguments give equal
    // bytes, and a signature made from a second call fits the first.
    QByteArray feed(const QString &version, const QJsonObject &overrides = {}) const
    {
        QJsonObject object {{"version", version}, {"url", m_server.url("/mirvale-9.0.0.tar.gz").toString()},
            {"length", m_package.size()},
            {"sha256", QString::fromLatin1(QCryptographicHash::hash(m_package, QCryptographicHash::Sha256).toHex())},
            {"notes", "<b>Faster</b> searches"}};
        for (auto it = overrides.begin(); it != overrides.end(); ++it)
            object.insert(it.key(), it.value());
        return QJsonDocument(object).toJson(QJsonDocument::Compact);
    }

    // Serves the feed with a good signature.
    void serveFeed(const QByteArray &bytes)
    {
        m_server.setBody("/feed.json", bytes);
        m_server.setBody("/feed.json.sig", sign(bytes));
    }

    void servePackage()
    {
        // The same name as in the feed's "url", with the signature beside it.
        m_server.setBody("/mirvale-9.0.0.tar.gz", m_package);
        m_server.setBody("/mirvale-9.0.0.tar.gz.sig", sign(m_package));
    }

    // The first automatic check is an hour away unless a test asks for less, so that the checks
    // seen are those the test starts. The version 1.2.0 is what the feeds are measured against.
    std::unique_ptr<UpdateManager> makeManager(std::chrono::milliseconds firstCheck = std::chrono::hours(1))
    {
        Updater::Options options;
        options.fetchesFeed = true;
        options.currentVersion = QStringLiteral("1.2.0");
        options.downloadFolder = m_downloads.path();
        // Short enough for the "slow server" case to fail while the test is still waiting for the
        // toast.
        options.feedTimeout = std::chrono::seconds(1);
        options.firstAutomaticCheckDelay = firstCheck;
        // The server's certificate is accepted because it is handed over here;
        // untrustedCertificateIsRefused leaves this out.
        options.extraCaCertificates = {m_server.certificate()};
        return std::make_unique<UpdateManager>(m_toasts, options);
    }

    static QString menuTitle(UpdateManager &manager)
    {
        // The owner takes the menu item with it on return; the title is a copy and stays valid.
        QObject owner;
        return manager.createUpdateMenuItem(&owner)->text();
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestSupport::prepareApplication();
        // sodium_init returns 1 when the library was already set up, so anything from 0 up is
        // success. It has to come before the keys are made.
        QVERIFY(sodium_init() >= 0);
        crypto_sign_keypair(m_publicKey, m_secretKey);
        QVERIFY(m_server.start());
        QVERIFY(m_downloads.isValid());
        connect(&m_toasts, &ToastManager::currentToastChanged, this, [this] {
            // The signal also comes when a toast goes away, and then there is no current one to
            // read.
            if (m_toasts.currentToast())
                m_shownToasts.append(m_toasts.currentToast()->message());
        });
        // From here on https addresses opened by this process go to m_urls and not to a browser.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_urls, "open");
    }

    // The handler must not stay registered once m_urls is gone.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }

    void init()
    {
        TestSupport::clearSettings();
        QSettings settings;
        settings.setValue(UpdateSettings::Keys::feedUrl, m_server.url("/feed.json").toString());
        settings.setValue(UpdateSettings::Keys::publicKey,
            QByteArray(reinterpret_cast<const char *>(m_publicKey), crypto_sign_PUBLICKEYBYTES).toBase64());
        // Both automatic choices are off, so a test gets a check or a download by itself only
        // after asking for it.
        settings.setValue(UpdateSettings::Keys::automaticallyChecks, false);
        settings.setValue(UpdateSettings::Keys::automaticallyDownloads, false);
        m_server.clear();
        m_shownToasts.clear();
        m_urls.opened.clear();
        // This removes the folder as well as its contents, so a kept download also shows that a
        // missing folder gets made.
        QDir(m_downloads.path()).removeRecursively();
        m_toasts.dismiss();
    }

    void versionsCompareNumerically_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("order");
        QTest::newRow("equal") << "1.2.0"
                               << "1.2.0" << 0;
        QTest::newRow("missing component is zero") << "1.2"
                                                   << "1.2.0" << 0;
        // Compared as text, "1.9.9" would come out newer, because 9 sorts after 1. As numbers, 10
        // beats 9 in the second component.
        QTest::newRow("numeric, not textual") << "1.10.0"
                                              << "1.9.9" << 1;
        QTest::newRow("older major") << "0.9"
                                     << "1.0" << -1;
        QTest::newRow("longer is newer") << "1.2.0.1"
                                         << "1.2" << 1;
    }

    void versionsCompareNumerically()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, order);
        const auto a = VersionNumber::parse(left);
        const auto b = VersionNumber::parse(right);
        QVERIFY(a && b);
        // All three operators are held against the one expected order, so they cannot contradict
        // each other for the same pair.
        QCOMPARE(*a > *b, order > 0);
        QCOMPARE(*a < *b, order < 0);
        QCOMPARE(*a == *b, order == 0);
    }

    void malformedVersionsAreRefused()
    {
        // Empty components, a prefix, a suffix, a space at the end and a ten-digit number: none
        // may be read as a version with the odd part left out.
        for (const char *text : {"", "1.", ".1", "1..2", "v1.2", "1.2-beta", "1.2 ", "1234567890"})
            QVERIFY2(!VersionNumber::parse(QString::fromLatin1(text)), text);
    }

    void atLaunchTheMenuOffersACheck()
    {
        auto manager = makeManager();
        QCOMPARE(manager->canCheckForUpdates(), true);
        QObject owner;
        QAction *item = manager->createUpdateMenuItem(&owner);
        QCOMPARE(item->text(), QStringLiteral("Check for Updates..."));
        QVERIFY(item->isEnabled());
        QCOMPARE(manager->landingPageURL(), QStringLiteral("https://mirvale.org"));
    }

    void aFeedThatIsNotHttpsDisablesChecks()
    {
        // Replaces the good address from init before the manager is built.
        QSettings().setValue(UpdateSettings::Keys::feedUrl, QStringLiteral("http://127.0.0.1/feed.json"));
        auto manager = makeManager();
        QObject owner;
        QCOMPARE(manager->createUpdateMenuItem(&owner)->isEnabled(), false);
    }

    void newerSignedFeedOffersTheDownload()
    {
        serveFeed(feed("9.0.0", {{"infoURL", "https://mirvale.org/releases/9.0.0"}}));
        auto manager = makeManager();
        QSignalSpy stateChanges(manager.get(), &UpdateManager::updateStateChanged);
        // The menu item counts as a check by the user, which is why a second toast follows the one
        // that a background check shows as well.
        manager->createUpdateMenuItem(manager.get())->trigger();

        QTRY_VERIFY(manager->updateAvailable());
        QCOMPARE(manager->latestVersion(), QStringLiteral("9.0.0"));
        QCOMPARE(manager->releaseNotesURL(), QStringLiteral("https://mirvale.org/releases/9.0.0"));
        // Finding the update changes the state once, not once for each toast.
        QCOMPARE(stateChanges.count(), 1);
        QCOMPARE(m_shownToasts,
            QStringList({"Update v9.0.0 is available! Check the panel to download.",
                "Update available! Click 'Download Update' in the menu to get version 9.0.0"}));

        QObject owner;
        QAction *item = manager->createUpdateMenuItem(&owner);
        QCOMPARE(item->text(), QStringLiteral("Download Update... (v9.0.0)"));
        QVERIFY(item->isEnabled());
        // With an update known, the same menu action opens the page for it. Automatic downloads
        // are off, so nothing may arrive in the folder.
        item->trigger();
        QCOMPARE(m_urls.opened, QList<QUrl>({QUrl("https://mirvale.org/releases/9.0.0")}));
        QVERIFY(QDir(m_downloads.path()).isEmpty());
    }

    // The address comes from the feed and would be handed to the desktop, so any scheme but https
    // counts as no address at all, even in a correctly signed feed.
    void withoutAnHttpsInfoPageTheProductPageOpens_data()
    {
        QTest::addColumn<QJsonObject>("overrides");
        QTest::newRow("none given") << QJsonObject();
        QTest::newRow("plain http") << QJsonObject {{"infoURL", "http://mirvale.org/releases/9.0.0"}};
        QTest::newRow("script") << QJsonObject {{"infoURL", "javascript:alert(1)"}};
    }

    void withoutAnHttpsInfoPageTheProductPageOpens()
    {
        QFETCH(QJsonObject, overrides);
        serveFeed(feed("9.0.0", overrides));
        auto manager = makeManager();
        manager->checkForUpdates();
        QTRY_VERIFY(manager->updateAvailable());
        QCOMPARE(manager->releaseNotesURL(), std::nullopt);
        manager->downloadUpdateAction();
        QCOMPARE(m_urls.opened, QList<QUrl>({QUrl("https://mirvale.org")}));
    }

    void equalOrOlderVersionIsNoUpdate_data()
    {
        QTest::addColumn<QString>("version");
        QTest::newRow("equal") << "1.2.0";
        // A missing component counts as zero, so 1.2 is the running 1.2.0 and not an older
        // version.
        QTest::newRow("equal, shorter") << "1.2";
        QTest::newRow("older") << "1.1.9";
    }

    void equalOrOlderVersionIsNoUpdate()
    {
        QFETCH(QString, version);
        serveFeed(feed(version));
        auto manager = makeManager();
        manager->checkForUpdatesAction();
        // The user asked, so the answer has to be shown even though there is nothing new.
        QTRY_COMPARE(m_shownToasts, QStringList({"You're using the latest version"}));
        QVERIFY(!manager->updateAvailable());
        QCOMPARE(menuTitle(*manager), QStringLiteral("Check for Updates..."));
    }

    // The first column picks a branch in failedCheckTellsWhy. A name without a branch there would
    // serve nothing and behave like the "404" row.
    void failedCheckTellsWhy_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("reason");
        QTest::newRow("bad feed signature") << "badSignature"
                                            << "The update feed's signature is not valid";
        // The feed itself is served; the 404 is the answer for its signature file.
        QTest::newRow("missing signature") << "noSignature"
                                           << "The update server answered 404 Not Found";
        QTest::newRow("404") << "404"
                             << "The update server answered 404 Not Found";
        QTest::newRow("500") << "500"
                             << "The update server answered 500 Internal Server Error";
        QTest::newRow("not JSON") << "notJson"
                                  << "The update feed is malformed: not a JSON object";
        QTest::newRow("http download address") << "httpDownload"
                                               << "The update feed is malformed: \"url\" is not an https address";
        QTest::newRow("oversized body") << "oversized"
                                        << "The update server sent more data than allowed";
        QTest::newRow("slow server") << "slow"
                                     << "The update server did not answer in time";
        QTest::newRow("redirect to http") << "redirectHttp"
                                          << "The update server redirected to an address that is not https";
        // A pattern that ends in a dollar sign also matches in front of a final newline. This row
        // and the next make sure that such a value is refused.
        QTest::newRow("version with a final newline") << "versionNewline"
                                                      << "The update feed is malformed: \"version\" is not a dotted "
                                                         "version number";
        QTest::newRow("digest with a final newline") << "digestNewline"
                                                     << "The update feed is malformed: \"sha256\" is not 64 "
                                                        "hexadecimal digits";
    }

    void failedCheckTellsWhy()
    {
        QFETCH(QString, setup);
        QFETCH(QString, reason);
        const QByteArray good = feed("9.0.0");
        if (setup == "badSignature") {
            m_server.setBody("/feed.json", good);
            // Made with the right key, but over a feed that names 9.0.1, so the signature is sound
            // and belongs to other bytes.
            m_server.setBody("/feed.json.sig", sign(feed("9.0.1")));
        } else if (setup == "noSignature") {
            m_server.setBody("/feed.json", good);
        } else if (setup == "404") {
            // Nothing served.
        } else if (setup == "500") {
            m_server.setResponse("/feed.json", {500, "oops", {}, false});
        } else if (setup == "notJson") {
            // Cut off in the middle but correctly signed, so the check gets past the signature and
            // fails on the JSON.
            serveFeed("{\"version\": ");
        } else if (setup == "httpDownload") {
            serveFeed(feed("9.0.0", {{"url", "http://127.0.0.1/mirvale-9.0.0.tar.gz"}}));
        } else if (setup == "oversized") {
            // Blanks in front of an object are still valid JSON and the signature fits, so the
            // size is the one thing that can be refused here.
            serveFeed(QByteArray(Updater::maximumFeedBytes + 1, ' ') + good);
        } else if (setup == "slow") {
            // The last flag makes the server hold back its answer, so the feed timeout of one
            // second has to end the check.
            m_server.setResponse("/feed.json", {200, {}, {}, true});
        } else if (setup == "versionNewline") {
            serveFeed(feed("9.0.0\n"));
        } else if (setup == "digestNewline") {
            serveFeed(feed("9.0.0", {{"sha256", QString(64, '0') + "\n"}}));
        } else if (setup == "redirectHttp") {
            serveFeed(good);
            // Sends the client to the same host, port and path under http. Without its scheme the
            // address starts with the two slashes, so "http:" in front completes it.
            m_server.setResponse("/feed.json",
                {302, {},
                    {{"Location", m_server.url("/feed.json").toString(QUrl::RemoveScheme).prepend("http:").toUtf8()}},
                    false});
        }

        auto manager = makeManager();
        manager->checkForUpdatesAction();
        // The list is compared whole: one failure, one toast.
        QTRY_COMPARE(m_shownToasts, QStringList({"Failed to check for updates: " + reason}));
        QCOMPARE(m_toasts.currentToast()->type(), ToastType::error);
        QVERIFY(!manager->updateAvailable());
        QCOMPARE(menuTitle(*manager), QStringLiteral("Check for Updates..."));
    }

    void untrustedCertificateIsRefused()
    {
        serveFeed(feed("9.0.0"));
        Updater::Options options; // trusts only the system's authorities
        options.fetchesFeed = true;
        Updater updater(options);
        // Works on the Updater directly, since the signal carries the reason without a toast
        // around it.
        QSignalSpy failures(&updater, &Updater::checkFailed);
        updater.checkForUpdates();
        QVERIFY(failures.wait());
        // Just the word is looked for, whatever the rest of the message says.
        QVERIFY2(failures.first().first().toString().contains("certificate", Qt::CaseInsensitive),
            qPrintable(failures.first().first().toString()));
    }

    // A distribution's build: no check of any kind reaches the feed, and the menu has no entry.
    void withoutTheFeedNothingIsFetched()
    {
        serveFeed(feed("9.0.0"));
        QSettings().setValue(UpdateSettings::Keys::automaticallyChecks, true);
        QSignalSpy requests(&m_server, &LoopbackHttpsServer::requestReceived);
        Updater::Options options;
        options.fetchesFeed = false;
        // With automatic checks switched on and no delay, a check would start as soon as the event
        // loop runs if this build allowed one.
        options.firstAutomaticCheckDelay = std::chrono::milliseconds(0);
        options.extraCaCertificates = {m_server.certificate()};
        UpdateManager distribution(m_toasts, options);
        QVERIFY(!distribution.updatesFromFeed());
        QVERIFY(!distribution.canCheckForUpdates());
        QObject owner;
        QCOMPARE(distribution.createUpdateMenuItem(&owner), nullptr);
        distribution.checkForUpdatesAction();
        distribution.checkForUpdatesInBackground();

        // A build with the feed, checking after it, is the first to reach the server.
        auto withFeed = makeManager();
        withFeed->checkForUpdatesInBackground();
        QTRY_VERIFY(withFeed->updateAvailable());
        // One request for the feed and one for its signature, both from the manager with the feed.
        // A third would have come from the other one.
        QCOMPARE(requests.count(), 2);
        QVERIFY(!distribution.updateAvailable());
        QCOMPARE(m_shownToasts, QStringList({"Update v9.0.0 is available! Check the panel to download."}));
    }

    void closingDuringACheckReportsNothing()
    {
        // The server withholds its answer, so the check is still open when the manager goes.
        m_server.setResponse("/feed.json", {200, {}, {}, true});
        auto manager = makeManager();
        QSignalSpy requests(&m_server, &LoopbackHttpsServer::requestReceived);
        manager->checkForUpdatesAction();
        // The request has to be at the server before the manager is destroyed, or there would be
        // no check to interrupt.
        QVERIFY(requests.wait());
        manager.reset();
        // Leaves time for a late failure to show up as a toast.
        QTest::qWait(100);
        QVERIFY(m_shownToasts.isEmpty());
    }

    void failedBackgroundCheckStaysQuiet()
    {
        auto manager = makeManager();
        // Nothing is served, so the check fails. Waiting for the updater's own signal proves that
        // it did, and that the empty toast list is not just too early.
        QSignalSpy spy(&manager->updaterController(), &Updater::checkFailed);
        manager->checkForUpdatesInBackground();
        QVERIFY(spy.wait());
        QVERIFY(m_shownToasts.isEmpty());
    }

    void redirectToHttpsIsFollowed()
    {
        serveFeed(feed("9.0.0"));
        m_server.setResponse(
            "/old-feed.json", {301, {}, {{"Location", m_server.url("/feed.json").toEncoded()}}, false});
        // The signature lies beside the old address as well as the new one, and fits both because
        // the feed's bytes are the same.
        m_server.setBody("/old-feed.json.sig", sign(feed("9.0.0")));
        QSettings().setValue(UpdateSettings::Keys::feedUrl, m_server.url("/old-feed.json").toString());
        auto manager = makeManager();
        manager->checkForUpdates();
        QTRY_VERIFY(manager->updateAvailable());
    }

    void automaticDownloadKeepsTheVerifiedFile()
    {
        QSettings().setValue(UpdateSettings::Keys::automaticallyDownloads, true);
        serveFeed(feed("9.0.0"));
        servePackage();
        auto manager = makeManager();
        manager->checkForUpdates();

        const QString path = QDir(m_downloads.path()).filePath("mirvale-9.0.0.tar.gz");
        // Three toasts are due: the update is available, the download has begun, and the file is
        // in place. The file is looked at after the third.
        QTRY_COMPARE(m_shownToasts.size(), 3);
        QCOMPARE(m_shownToasts.at(1), QStringLiteral("Downloading update v9.0.0..."));
        QCOMPARE(m_shownToasts.at(2), "Update v9.0.0 downloaded to " + path);
        QCOMPARE(TestSupport::readFile(path), m_package);
    }

    void badDownloadIsNotKept_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("reason");
        QTest::newRow("bad signature") << "badSignature"
                                       << "The download's signature is not valid";
        QTest::newRow("wrong checksum") << "wrongChecksum"
                                        << "The download's checksum does not match the update feed";
        // A shorter file has the wrong digest and signature too, so this row also fixes that the
        // size is what gets reported.
        QTest::newRow("shorter than announced") << "short"
                                                << "The download's size does not match the update feed";
        QTest::newRow("longer than announced") << "long"
                                               << "The update server sent more data than allowed";
        QTest::newRow("404") << "404"
                             << "The update server answered 404 Not Found";
    }

    void badDownloadIsNotKept()
    {
        QFETCH(QString, setup);
        QFETCH(QString, reason);
        QSettings().setValue(UpdateSettings::Keys::automaticallyDownloads, true);
        serveFeed(feed("9.0.0"));
        servePackage();
        // Everything served so far is good, and each branch replaces one part of it. The wrong
        // checksum sits in a feed that is signed again, so the feed passes and the fault shows at
        // the download.
        if (setup == "badSignature")
            m_server.setBody("/mirvale-9.0.0.tar.gz.sig", sign("something else"));
        else if (setup == "wrongChecksum")
            serveFeed(feed("9.0.0", {{"sha256", QString(64, '0')}}));
        else if (setup == "short")
            m_server.setBody("/mirvale-9.0.0.tar.gz", m_package.chopped(1));
        else if (setup == "long")
            m_server.setBody("/mirvale-9.0.0.tar.gz", m_package + "x");
        else if (setup == "404")
            m_server.setResponse("/mirvale-9.0.0.tar.gz", {404, "Not Found", {}, false});

        auto manager = makeManager();
        manager->checkForUpdates();
        QTRY_COMPARE(m_shownToasts.size(), 3);
        QCOMPARE(m_shownToasts.at(2), "Failed to download update: " + reason);
        // A failed download does not take back the news of the update, so the user can still fetch
        // it by hand.
        QVERIFY(manager->updateAvailable());
        // Neither the finished file nor a partial one may stay in the folder.
        QVERIFY(QDir(m_downloads.path()).isEmpty());
    }

    void backgroundCheckClearsAKnownUpdateFirst()
    {
        serveFeed(feed("9.0.0"));
        auto manager = makeManager();
        manager->checkForUpdates();
        QTRY_VERIFY(manager->updateAvailable());

        QSignalSpy stateChanges(manager.get(), &UpdateManager::updateStateChanged);
        manager->checkForUpdatesInBackground();
        // No event loop has run since the call, so the old result must have been dropped during
        // the call itself, before any answer came.
        QVERIFY(!manager->updateAvailable());
        QCOMPARE(manager->latestVersion(), std::nullopt);
        QCOMPARE(menuTitle(*manager), QStringLiteral("Check for Updates..."));
        QTRY_VERIFY(manager->updateAvailable());
        // One change for forgetting the known update and one for finding it again.
        QCOMPARE(stateChanges.count(), 2);
    }

    void automaticChecksRunByThemselves()
    {
        QSettings().setValue(UpdateSettings::Keys::automaticallyChecks, true);
        serveFeed(feed("9.0.0"));
        // No check is started by hand here: the manager's own timer, after 10 milliseconds, has to
        // do it.
        auto manager = makeManager(std::chrono::milliseconds(10));
        QTRY_VERIFY(manager->updateAvailable());
        // A check that the user did not ask for shows this toast alone, without the hint about the
        // menu.
        QCOMPARE(m_shownToasts, QStringList({"Update v9.0.0 is available! Check the panel to download."}));
    }

    void automaticChoicesAreKeptAcrossLaunches()
    {
        auto manager = makeManager();
        QCOMPARE(manager->automaticallyChecksForUpdates(), false);
        manager->setAutomaticallyChecksForUpdates(true);
        manager->setAutomaticallyDownloadsUpdates(true);
        // The updater has to follow at once, without waiting for the next launch.
        QCOMPARE(manager->updaterController().automaticallyChecksForUpdates(), true);
        QCOMPARE(manager->updaterController().automaticallyDownloadsUpdates(), true);
        manager->setAutomaticallyDownloadsUpdates(false);

        // The first manager still exists, so what the new one knows comes from the stored
        // settings. Downloads were switched on and off again, and the last choice counts.
        auto nextLaunch = makeManager();
        QCOMPARE(nextLaunch->automaticallyChecksForUpdates(), true);
        QCOMPARE(nextLaunch->automaticallyDownloadsUpdates(), false);
        QCOMPARE(nextLaunch->updaterController().automaticallyDownloadsUpdates(), false);

        // With nothing stored, both choices start as on.
        TestSupport::clearSettings();
        auto freshInstall = makeManager();
        QCOMPARE(freshInstall->automaticallyChecksForUpdates(), true);
        QCOMPARE(freshInstall->automaticallyDownloadsUpdates(), true);
    }
};

// QAction and QDesktopServices belong to Qt's GUI module, so this test runs with a GUI application
// object, unlike the guiless ones.
QTEST_MAIN(TestUpdateManager)
#include "tst_updatemanager.moc"
