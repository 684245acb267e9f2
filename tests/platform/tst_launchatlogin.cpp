/*
 * Drives the launch-at-login switch and compares the manager's answer, the autostart file on disk
 * and the stored setting. The tests build a LaunchAtLoginManager over an XdgAutostartLoginItem,
 * change either the switch or the file behind its back, and look at what the other side shows.
 * initTestCase points XDG_CONFIG_HOME at a temporary folder before any path is asked for, and init
 * clears the settings and the autostart path, so that no test sees an entry left by another. The
 * last test leaves the manager out and checks which program name an entry should carry, using
 * files that initTestCase made.
 */
#include "FileSizeLimit.h"
#include "StdoutCapture.h"
#include "TestSupport.h"
#include "platform/login/AutostartProgram.h"
#include "platform/login/LaunchAtLoginManager.h"
#include "platform/login/XdgAutostartLoginItem.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The launch-at-login manager over the XDG autostart entry, in a temporary config folder.
class TestLaunchAtLogin : public QObject {
    Q_OBJECT

private:
    // Has to live as long as the test object, since XDG_CONFIG_HOME names this folder for the
    // whole run.
    QTemporaryDir m_configHome;
    // An installed program, a link to it and a copy of it elsewhere.
    QTemporaryDir m_programs;
    // No test creates or starts this program; its path matters as the text that ends up in the
    // Exec line.
    const QString m_executable = QStringLiteral("/usr/bin/mirvale");

    // Worked out again on each call, so it follows the environment variable as it is at that
    // moment; entryPathFollowsXdgConfigHome depends on this.
    QString entryPath() const { return XdgAutostartLoginItem::defaultEntryPath(); }
    // An empty executable stands for m_executable. Each call gives a new manager over the same
    // entry file, so a second call plays the next launch of the application.
    std::unique_ptr<LaunchAtLoginManager> makeManager(const QString &executable = {}) const
    {
        return std::make_unique<LaunchAtLoginManager>(
            std::make_unique<XdgAutostartLoginItem>(entryPath(), executable.isEmpty() ? m_executable : executable));
    }
    // Gives the raw text after the first "Exec=", five characters in, with the file's escapes left
    // as they are. The result is empty when no line starts that way.
    QString execLine() const
    {
        for (const QString &line : QString::fromUtf8(TestSupport::readFile(entryPath())).split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("Exec=")))
                return line.mid(5);
        }
        return {};
    }
    // The variant is invalid while nothing has been stored, which differs from a stored false.
    // Tests use that to tell "nothing was written" from "written as off".
    static QVariant storedSetting() { return QSettings().value(QLatin1String(LaunchAtLoginManager::settingsKey)); }

private Q_SLOTS:
    void initTestCase()
    {
        TestSupport::prepareApplication();
        QVERIFY(m_configHome.isValid());
        qputenv("XDG_CONFIG_HOME", m_configHome.path().toUtf8());
        QVERIFY(m_programs.isValid());
        // Two separate files with equal names and equal contents, so that a comparison by name or
        // by contents could not tell the build from the installed program.
        for (const char *folder : {"usr/bin", "build"})
            TestSupport::writeFile(m_programs.path(), QLatin1String(folder) + QStringLiteral("/mirvale"), "program");
        // The link is on the folder, not on the program: bin/mirvale and usr/bin/mirvale are two
        // paths to one file.
        QVERIFY(
            QFile::link(m_programs.filePath(QStringLiteral("usr/bin")), m_programs.filePath(QStringLiteral("bin"))));
    }

    void init()
    {
        TestSupport::clearSettings();
        QDir(m_configHome.filePath(QStringLiteral("autostart"))).removeRecursively();
        // failedRegistrationRevertsTheBox leaves a regular file under this name. The folder
        // removal above does not take it away, and while it stands no entry can be written below
        // it.
        QFile::remove(m_configHome.filePath(QStringLiteral("autostart")));
    }

    void entryPathFollowsXdgConfigHome()
    {
        QCOMPARE(entryPath(), m_configHome.path() + QStringLiteral("/autostart/org.mirvale.Mirvale.desktop"));
        qunsetenv("XDG_CONFIG_HOME");
        const QString fallback = entryPath();
        // Put back before the comparison below, because a failing QCOMPARE leaves the function at
        // once and the later tests would then work in the real home folder.
        qputenv("XDG_CONFIG_HOME", m_configHome.path().toUtf8());
        QCOMPARE(fallback, QDir::homePath() + QStringLiteral("/.config/autostart/org.mirvale.Mirvale.desktop"));
    }

    void enablingWritesTheEntryAndTheSetting()
    {
        auto manager = makeManager();
        QCOMPARE(manager->isEnabled(), false);
        manager->setIsEnabled(true);

        QCOMPARE(manager->isEnabled(), true);
        // The whole file is compared, so a changed order of keys or a missing final newline fails
        // here too.
        QCOMPARE(QString::fromUtf8(TestSupport::readFile(entryPath())),
            QStringLiteral("[Desktop Entry]\nType=Application\nName=Mirvale\nExec=/usr/bin/mirvale\n"
                           "Icon=org.mirvale.Mirvale\nTerminal=false\nX-GNOME-Autostart-enabled=true\n"));
        QCOMPARE(storedSetting(), QVariant(true));
        // The re-check half a second later finds the system agreeing.
        TestSupport::waitPastTimers(LaunchAtLoginManager::recheckDelay);
        QCOMPARE(manager->isEnabled(), true);
    }

    void disablingRemovesTheEntry()
    {
        // This manager is gone at the end of the statement, so the next one can learn of the
        // registration just from what was left on disk.
        makeManager()->setIsEnabled(true);
        auto manager = makeManager();
        QCOMPARE(manager->isEnabled(), true);

        manager->setIsEnabled(false);
        QCOMPARE(manager->isEnabled(), false);
        QVERIFY(!QFileInfo::exists(entryPath()));
        // Switching off stores a false instead of dropping the key.
        QCOMPARE(storedSetting(), QVariant(false));
    }

    void alreadyRegisteredMakesNoCall()
    {
        const QByteArray ownEntry = "[Desktop Entry]\nType=Application\nExec=/opt/elsewhere\n";
        auto manager = makeManager();
        // Written after the manager was built, so the manager still holds "off" while the file
        // says "on". Ticking the box has to look at the file first; otherwise this entry, with its
        // different Exec line, would be overwritten.
        TestSupport::writeFile(m_configHome.path(), QStringLiteral("autostart/org.mirvale.Mirvale.desktop"), ownEntry);

        // Registered outside the application: ticking the box changes nothing.
        manager->setIsEnabled(true);
        QCOMPARE(TestSupport::readFile(entryPath()), ownEntry);
        QVERIFY(!storedSetting().isValid());

        // Registered when the application starts.
        auto atStart = makeManager();
        QCOMPARE(atStart->isEnabled(), true);
        QCOMPARE(TestSupport::readFile(entryPath()), ownEntry);
        QVERIFY(!storedSetting().isValid());
    }

    void clearingWhileNotRegisteredMakesNoCall()
    {
        auto manager = makeManager();
        manager->setIsEnabled(true);
        // The entry disappears without the manager's knowledge. Clearing the box then finds
        // nothing to remove, and the setting keeps the true from the first call.
        QFile::remove(entryPath());
        manager->setIsEnabled(false);
        QCOMPARE(storedSetting(), QVariant(true));
    }

    void switchedOffEntryCountsAsDisabled_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("hidden") << QByteArray("Hidden=true");
        QTest::newRow("gnome switch") << QByteArray("X-GNOME-Autostart-enabled=false");
        QTest::newRow("spaces round the equals sign") << QByteArray("Hidden = true");
    }

    void switchedOffEntryCountsAsDisabled()
    {
        QFETCH(QByteArray, line);
        // The entry is complete and active but for the added line, so that line alone must be what
        // makes it count as disabled.
        TestSupport::writeFile(m_configHome.path(), QStringLiteral("autostart/org.mirvale.Mirvale.desktop"),
            "[Desktop Entry]\nType=Application\nExec=/usr/bin/mirvale\n" + line + "\n");
        auto manager = makeManager();
        QCOMPARE(manager->isEnabled(), false);

        // Ticking the box replaces the switched-off entry with an active one.
        manager->setIsEnabled(true);
        QVERIFY(!TestSupport::readFile(entryPath()).contains(line));
        // Waits until the re-check has read the file, so that the answer below comes from the new
        // entry and not just from the value that was set.
        TestSupport::waitPastTimers(LaunchAtLoginManager::recheckDelay);
        QCOMPARE(manager->isEnabled(), true);
    }

    void recheckFollowsTheSystem()
    {
        auto manager = makeManager();
        manager->setIsEnabled(true);
        // The desktop switches the entry off before the re-check.
        TestSupport::writeFile(m_configHome.path(), QStringLiteral("autostart/org.mirvale.Mirvale.desktop"),
            "[Desktop Entry]\nHidden=true\n");
        QTRY_COMPARE(manager->isEnabled(), false);
        // The re-check reads and does not write: the desktop's version stays as it is.
        QCOMPARE(TestSupport::readFile(entryPath()), QByteArray("[Desktop Entry]\nHidden=true\n"));
    }

    void syncReadsTheSystemAgain()
    {
        auto manager = makeManager();
        TestSupport::writeFile(m_configHome.path(), QStringLiteral("autostart/org.mirvale.Mirvale.desktop"),
            "[Desktop Entry]\nExec=/usr/bin/mirvale\n");
        // The manager read "no entry" when it was built. An entry with neither Hidden nor the
        // GNOME switch counts as enabled, and learning so from the system stores no setting.
        manager->syncWithSystemSettings();
        QCOMPARE(manager->isEnabled(), true);
        QVERIFY(!storedSetting().isValid());
    }

    void failedRegistrationRevertsTheBox()
    {
        // Root may write anywhere, so a regular file stands where the folder should be.
        TestSupport::writeFile(m_configHome.path(), QStringLiteral("autostart"), "not a folder");
        auto manager = makeManager();
        // Must start before the box is ticked, or the message could be missed.
        StdoutCapture output;
        manager->setIsEnabled(true);
        QTRY_COMPARE(manager->isEnabled(), false);

        const QStringList lines = output.text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // One failed attempt gives one message.
        QCOMPARE(lines.size(), 1);
        QVERIFY2(
            lines.first().startsWith(QLatin1String("Failed to update launch at login: ")), qPrintable(lines.first()));
        QVERIFY(!storedSetting().isValid());
    }

    void entryCutShortIsNotKept()
    {
        auto manager = makeManager();
        {
            // The limit is held in a block of its own, around the write alone, so that the checks
            // after it run without it.
            const FileSizeLimit limit(16);
            manager->setIsEnabled(true);
        }

        QTRY_COMPARE(manager->isEnabled(), false);
        // A part of an entry left here could count as a registration at the next launch, since a
        // file found on disk is enough to be enabled.
        QVERIFY(!QFileInfo::exists(entryPath()));
    }

    // A newline in the path can be escaped, as the table further down shows. This character
    // cannot, so the registration fails with its own message and leaves no file.
    void pathWithAnUnescapableControlCharacterWritesNoEntry()
    {
        auto manager = makeManager(QStringLiteral("/opt/a\x01b/mirvale"));
        StdoutCapture output;
        manager->setIsEnabled(true);
        QTRY_COMPARE(manager->isEnabled(), false);
        QVERIFY(!QFileInfo::exists(entryPath()));
        QVERIFY2(output.text().startsWith(QLatin1String("Failed to update launch at login: The program's path holds a "
                                                        "control character")),
            qPrintable(output.text()));
    }

    // Two layers of escaping meet in the file. Inside quotes, a dollar, backtick, double quote or
    // backslash gets a backslash, and then each of those backslashes is doubled as part of a
    // string value. So $HOME becomes \$HOME and is stored as \\$HOME, while a single backslash
    // becomes two and is stored as four. A percent sign is doubled because it would start a field
    // code, and does not call for quotes by itself. A newline is stored as \n, with one backslash.
    void execLineIsQuotedAndEscaped_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << QStringLiteral("/usr/bin/mirvale") << QStringLiteral("/usr/bin/mirvale");
        QTest::newRow("percent alone") << QStringLiteral("/opt/100%/mirvale") << QStringLiteral("/opt/100%%/mirvale");
        QTest::newRow("spaces and percent")
            << QStringLiteral("/home/a b/100% sure/mirvale") << QStringLiteral("\"/home/a b/100%% sure/mirvale\"");
        QTest::newRow("dollar") << QStringLiteral("/opt/$HOME/mirvale") << QStringLiteral("\"/opt/\\\\$HOME/mirvale\"");
        QTest::newRow("double quote") << QStringLiteral("/opt/a\"b") << QStringLiteral("\"/opt/a\\\\\"b\"");
        QTest::newRow("backtick") << QStringLiteral("/opt/a`b") << QStringLiteral("\"/opt/a\\\\`b\"");
        QTest::newRow("backslash") << QStringLiteral("/opt/a\\b") << QStringLiteral("\"/opt/a\\\\\\\\b\"");
        QTest::newRow("single quote") << QStringLiteral("/opt/it's") << QStringLiteral("\"/opt/it's\"");
        QTest::newRow("newline") << QStringLiteral("/opt/a\nb") << QStringLiteral("\"/opt/a\\nb\"");
    }

    void execLineIsQuotedAndEscaped()
    {
        QFETCH(QString, executable);
        QFETCH(QString, exec);
        // The entry is written during this call; the manager is already gone when the line is read
        // back.
        makeManager(executable)->setIsEnabled(true);
        QCOMPARE(execLine(), exec);
    }

    // The desktop's own checker accepts the entry, also with a path that needs quoting.
    void entryPassesTheDesktopEntryValidator()
    {
        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (validator.isEmpty())
            QSKIP("desktop-file-validate missing: run scripts/setup test");
        makeManager(QStringLiteral("/home/a b/100% sure/mirvale"))->setIsEnabled(true);
        QProcess process;
        process.start(validator, {entryPath()});
        QVERIFY(process.waitForFinished(30000));
        // Both streams are joined, so the failure message shows the complaint whichever one it
        // went to.
        const QByteArray report = process.readAllStandardOutput() + process.readAllStandardError();
        // The report has to be empty as well, so a mere warning with exit code 0 fails too.
        QVERIFY2(process.exitCode() == 0 && report.isEmpty(), report.constData());
    }

    void autostartNamesTheInstalledProgram_data()
    {
        QTest::addColumn<QString>("running");
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QString>("expected");
        const QTemporaryDir &folder = m_programs;
        const QString installed = folder.filePath(QStringLiteral("usr/bin/mirvale"));
        const QString link = folder.filePath(QStringLiteral("bin/mirvale"));
        const QString copy = folder.filePath(QStringLiteral("build/mirvale"));
        // The bare name is expected when the running and the installed path lead to one file,
        // directly or through the linked folder.
        QTest::newRow("the installed program") << installed << installed << QStringLiteral("mirvale");
        QTest::newRow("through a link") << link << installed << QStringLiteral("mirvale");
        // Same name and contents but another file, so the entry has to name the full path of the
        // copy.
        QTest::newRow("a build elsewhere") << copy << installed << copy;
        QTest::newRow("nothing installed") << copy << folder.filePath(QStringLiteral("none/mirvale")) << copy;
    }

    void autostartNamesTheInstalledProgram()
    {
        QFETCH(QString, running);
        QFETCH(QString, installed);
        QFETCH(QString, expected);
        QCOMPARE(AutostartProgram::choose(running, installed), expected);
    }
};

QTEST_GUILESS_MAIN(TestLaunchAtLogin)
#include "tst_launchatlogin.moc"
