/*
 * Drives the templates settings screen with simulated clicks and keystrokes, over a real settings
 * store and real template files, and checks what lands on screen, in the settings and on disk. A
 * test first arranges settings and files, then calls openScreen(), which builds the sync service
 * from the settings and the screen from both, so whatever the screen should find on opening has to
 * be in place before that call. Edits then go through the tabs, the editor or the add sheet, and
 * the stored list or the files are read back beside the widgets. Results that arrive through the
 * folder watch or the closing of a sheet are awaited with the QTRY macros; the others are checked
 * at once.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "FileSizeLimit.h"
#include "Pixels.h"
#include "ScriptedFolderChooser.h"
#include "SettingsTestServices.h"
#include "TestSupport.h"
#include "services/SettingsService.h"
#include "services/TemplateSyncService.h"
#include "views/controls/CustomAccentButton.h"
#include "views/controls/CustomCheckbox.h"
#include "views/controls/CustomTabsView.h"
#include "views/controls/CustomTextArea.h"
#include "views/controls/CustomTextField.h"
#include "views/controls/CustomTextFieldWithButton.h"
#include "views/controls/CustomTextFieldWithCheckboxAndButton.h"
#include "views/controls/FieldLineEdit.h"
#include "views/controls/SecondaryButton.h"
#include "views/controls/SingleButton.h"
#include "views/controls/TabButton.h"
#include "views/controls/TextView.h"
#include "views/controls/Theme.h"
#include "views/settings/AddTemplateSheet.h"
#include "views/settings/SimpleObsidianSettingsView.h"
#include "views/settings/TemplateEditorView.h"
#include "views/settings/TemplatesScreenState.h"

#include <QLabel>

namespace {

// Reads the settings store directly instead of asking SettingsService, so a test sees what was
// really written. A missing key gives an empty list, the same result as a stored "[]".
QList<ObsidianTemplate> storedTemplates()
{
    const QVariant data = QSettings().value(QString::fromLatin1(SettingsService::Keys::obsidianTemplates));
    return data.isValid() ? ObsidianTemplate::decodeList(data.toByteArray()) : QList<ObsidianTemplate>();
}

// Keeps the order of the list, so comparing names also checks the position of each template.
QStringList namesOf(const QList<ObsidianTemplate> &templates)
{
    QStringList names;
    for (const ObsidianTemplate &entry : templates)
        names.append(entry.name);
    return names;
}

// Widgets added to a shown layout are shown from the event loop.
void settle()
{
    // Handles the events that are pending now and returns; it does not wait for timers or file
    // notifications. Changes that depend on those need a QTRY macro instead.
    QCoreApplication::processEvents();
}

// Settles first so that a widget just added passes the visibility check, and again afterwards so
// that work queued by the click is done before the caller looks. A failed QVERIFY here leaves only
// this helper: the test is marked as failed but its next lines still run.
void click(QWidget *widget)
{
    settle();
    QVERIFY(widget && widget->isVisible());
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    settle();
}

// Types at the end of a text area, as a user would after clicking below the text.
void typeAtEnd(CustomTextArea *area, const QString &text)
{
    // Moves the caret without selecting, so the keys append rather than replace. They go through
    // the editor's own key handling, which is why a read-only editor can be seen to ignore them.
    area->editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(area->editor(), text);
}

} // namespace

// The members stand in order of dependence: the service is built from the settings, and the screen
// from the settings, the service and the chooser. The settings object and the chooser live for the
// whole run, while the folder, service and screen are made anew for the tests.
class TemplatesScreenTest : public QObject {
    Q_OBJECT
private:
    // Replaced in init(), which deletes the previous test's folder. By then cleanup() has already
    // ended the screen and the service that worked on it.
    std::unique_ptr<QTemporaryDir> m_root;
    SettingsService m_settings;
    // init() does not reset the chooser. The request count of 1 checked further down holds because
    // a single test clicks the folder field's button.
    ScriptedFolderChooser m_chooser;
    std::unique_ptr<TemplateSyncService> m_sync;
    std::unique_ptr<SimpleObsidianSettingsView> m_screen;

    // Only builds a path inside the temporary root; it creates nothing.
    QString folder(const QString &name = QStringLiteral("templates")) const { return m_root->filePath(name); }

    // Standup.md and Retro.md in the templates folder, which the settings name.
    void useSyncedFolder()
    {
        // Written before Retro.md although the tests expect Retro's tab first, so the expected
        // order cannot come from the order of creation.
        TestSupport::writeFile(folder(), QStringLiteral("Standup.md"), "## {{title}}\n{{content}}");
        TestSupport::writeFile(folder(), QStringLiteral("Retro.md"), "retro");
        // Call this helper before openScreen(), because the sync service is created there from the
        // settings as they stand.
        m_settings.setTemplatesFolderPath(folder());
    }

    // A test that opens the screen twice must reset m_screen first. Assigning m_sync destroys the
    // old service, and a screen still open would be left with a reference to it.
    SimpleObsidianSettingsView &openScreen()
    {
        m_sync = std::make_unique<TemplateSyncService>(m_settings);
        m_screen = std::make_unique<SimpleObsidianSettingsView>(m_settings, *m_sync, m_chooser);
        m_screen->resize(700, 700);
        m_screen->show();
        settle();
        return *m_screen;
    }

    // Ask for the editor again after each change of tab rather than keeping the pointer. It is
    // null while the empty state shows.
    TemplateEditorView *editor() const { return m_screen->editor(); }

    // Folds the secondary icon into the text, so one list comparison covers titles, order and sync
    // marks. A tab "Retro" with the icon becomes "Retro (synced)".
    QStringList tabTitles() const
    {
        QStringList titles;
        for (const TabItem &tab : m_screen->tabs()->tabs())
            titles.append(tab.title + (tab.secondaryIcon ? QStringLiteral(" (synced)") : QString()));
        return titles;
    }

    // Takes the bare title, "Retro" and not "Retro (synced)", and clicks the first match if titles
    // repeat. It returns straight after the click, so the loop does not walk on over buttons that
    // the click may have changed. With no match the test is marked as failed but goes on.
    void clickTab(const QString &title)
    {
        for (TabButton *button : m_screen->tabs()->tabButtons()) {
            if (button->tab().title == title) {
                // A tab scrolled out of sight has its centre outside the visible strip, so it is
                // brought into view before the click.
                m_screen->tabs()->ensureWidgetVisible(button);
                click(button);
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no tab ") + title));
    }

    // Returns null if no sheet exists or it is not showing. Callers keep the result in a QPointer,
    // which turns null once the sheet is deleted, and that is how they notice that it has closed.
    AddTemplateSheet *openSheet(QWidget *plusButton)
    {
        click(plusButton);
        auto *sheet = m_screen->findChild<AddTemplateSheet *>();
        return sheet && sheet->isVisible() ? sheet : nullptr;
    }

    // The result points at an element of the service's list, so it is good only as long as that
    // list stands. Look the template up after the change to be checked, not before. An unknown
    // name gives null.
    const ObsidianTemplate *synced(const QString &name) const
    {
        for (const ObsidianTemplate &entry : m_sync->syncedTemplates()) {
            if (entry.name == name)
                return &entry;
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestSupport::prepareApplication();
        // Off for the whole run, so checks made right after settle() do not meet a half-finished
        // transition.
        Theme::setAnimationsEnabled(false);
    }
    // Starts each test with no stored settings and a new folder. If the check fails here, Qt Test
    // skips the test function itself.
    void init()
    {
        TestSupport::clearSettings();
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(m_root->isValid());
    }
    // The screen goes first because it was built over the service. This also runs after a failed
    // test, and resetting a pointer that was never filled does no harm.
    void cleanup()
    {
        m_screen.reset();
        m_sync.reset();
    }

    // With nothing stored, opening the screen is enough to write the three built-in templates, the
    // first one's id as last used, and the matching tab selection.
    void builtInTemplatesAreShownAndStoredOnOpening()
    {
        openScreen();
        QCOMPARE(tabTitles(), QStringList({"Default", "Meeting", "Daily Note"}));
        // isHidden() asks about the widget's own state, while isVisible() also needs its parents
        // to be showing.
        QVERIFY(m_screen->emptyState()->isHidden());
        // A tab strip lower than the height its buttons ask for would cut them off.
        QVERIFY(m_screen->tabs()->height() >= m_screen->tabs()->tabButtons().first()->sizeHint().height());
        QCOMPARE(editor()->nameRow()->text(), QStringLiteral("Default"));
        QCOMPARE(editor()->contentArea()->text(), SettingsService::defaultObsidianTemplateText());
        QVERIFY(!editor()->nameRow()->isButtonDisabled());

        // Showing the first template stores the list as it stands, with this run's identifiers.
        const QList<ObsidianTemplate> stored = storedTemplates();
        QCOMPARE(namesOf(stored), QStringList({"Default", "Meeting", "Daily Note"}));
        // This needs defaultTemplate() to give the same id at each call within a run. With a new
        // id per call the stored template would no longer match.
        QCOMPARE(stored.first().id, ObsidianTemplate::defaultTemplate().id);
        QCOMPARE(m_settings.lastUsedTemplateId(), ObsidianTemplate::defaultTemplate().id);
        // A null and an empty QString compare equal, so this accepts either.
        QCOMPARE(m_settings.templatesFolderPath(), QString(""));
        QCOMPARE(m_screen->tabs()->selectedTabId(), ObsidianTemplate::defaultTemplate().id);
    }

    // A random id stands for a template that no longer exists. The screen has to select the first
    // one and also overwrite the stale id, or the settings would go on naming nothing.
    void lastUsedIdThatMatchesNothingSelectsTheFirst()
    {
        m_settings.setLastUsedTemplateId(QUuid::createUuid());
        openScreen();
        QCOMPARE(m_screen->tabs()->selectedTabId(), ObsidianTemplate::defaultTemplate().id);
        QCOMPARE(m_settings.lastUsedTemplateId(), ObsidianTemplate::defaultTemplate().id);
    }

    // Meeting is second in the stored list, so falling back to the first template would fail this
    // test.
    void storedLastUsedTemplateIsSelected()
    {
        m_settings.setLastUsedTemplateId(ObsidianTemplate::meetingTemplate().id);
        m_settings.setObsidianTemplates({ObsidianTemplate::defaultTemplate(), ObsidianTemplate::meetingTemplate()});
        openScreen();
        QCOMPARE(editor()->nameRow()->text(), QStringLiteral("Meeting"));
    }

    void nameAndContentAreStoredAtEveryKeystroke()
    {
        // Nothing waits between typing and reading back, so the store has to be written while the
        // key is being handled. "X" turns "Default" into "DefaultX", and "yz" then gives
        // "DefaultXyz", which also shows that saving does not move the caret or reload the field.
        openScreen();
        QTest::keyClicks(editor()->nameRow()->input(), QStringLiteral("X"));
        QCOMPARE(storedTemplates().first().name, QStringLiteral("DefaultX"));
        QTest::keyClicks(editor()->nameRow()->input(), QStringLiteral("yz"));
        QCOMPARE(storedTemplates().first().name, QStringLiteral("DefaultXyz"));
        QCOMPARE(tabTitles().first(), QStringLiteral("DefaultXyz"));

        typeAtEnd(editor()->contentArea(), QStringLiteral("!"));
        QCOMPARE(storedTemplates().first().content, SettingsService::defaultObsidianTemplateText() + "!");
        // What /new_note fills next.
        QCOMPARE(m_settings.getLastUsedTemplate({}).content, SettingsService::defaultObsidianTemplateText() + "!");
        // The other templates and the carried default text stay as they were.
        QCOMPARE(namesOf(storedTemplates()).mid(1), QStringList({"Meeting", "Daily Note"}));
        QCOMPARE(m_settings.obsidianTemplate(), SettingsService::defaultObsidianTemplateText());
    }

    // A click on a tab has to do three things together: show the name, show the content, and store
    // the id as last used.
    void choosingAnotherTabRecordsItAsLastUsed()
    {
        openScreen();
        clickTab(QStringLiteral("Daily Note"));
        QCOMPARE(editor()->nameRow()->text(), QStringLiteral("Daily Note"));
        QCOMPARE(editor()->contentArea()->text(), ObsidianTemplate::dailyTemplate().content);
        QCOMPARE(m_settings.lastUsedTemplateId(), ObsidianTemplate::dailyTemplate().id);
    }

    // The new template starts enabled, so one click turns it off. The check reads the stored flag
    // as well as the checkbox.
    void enableIsStored()
    {
        openScreen();
        click(editor()->nameRow()->checkbox());
        QCOMPARE(storedTemplates().first().showInDropdown, false);
        QVERIFY(!editor()->nameRow()->isChecked());
        // /new_note then falls back to the first template it still offers.
        QCOMPARE(m_settings.getLastUsedTemplate({}).name, QStringLiteral("Meeting"));
    }

    // Going Meeting, Daily Note, Meeting makes sure the deleted template was left and shown again,
    // and that it is the last used one when its button is clicked.
    void deleteRemovesTheTemplateAndSelectsTheFirst()
    {
        openScreen();
        clickTab(QStringLiteral("Meeting"));
        clickTab(QStringLiteral("Daily Note"));
        clickTab(QStringLiteral("Meeting"));
        click(editor()->nameRow()->button());
        QCOMPARE(namesOf(storedTemplates()), QStringList({"Default", "Daily Note"}));
        QCOMPARE(tabTitles(), QStringList({"Default", "Daily Note"}));
        QCOMPARE(editor()->nameRow()->text(), QStringLiteral("Default"));
        QCOMPARE(m_settings.lastUsedTemplateId(), ObsidianTemplate::defaultTemplate().id);

        // Deleting one that is not the last used still makes the first the last used.
        clickTab(QStringLiteral("Daily Note"));
        // Clicking the tab has just made Daily Note the last used template. Setting Default back
        // by hand makes the shown template and the last used one differ, which clicks alone would
        // not do.
        m_settings.setLastUsedTemplateId(ObsidianTemplate::defaultTemplate().id);
        click(editor()->nameRow()->button());
        QCOMPARE(namesOf(storedTemplates()), QStringList({"Default"}));
        QCOMPARE(m_settings.lastUsedTemplateId(), ObsidianTemplate::defaultTemplate().id);
    }

    // The rule is checked at two levels: the button is disabled and hidden, and the state refuses
    // the deletion when called directly, without the button in between.
    void theLastTemplateCannotBeDeleted()
    {
        m_settings.setObsidianTemplates({ObsidianTemplate::meetingTemplate()});
        openScreen();
        QVERIFY(editor()->nameRow()->isButtonDisabled());
        QVERIFY(editor()->nameRow()->button()->isHidden());
        m_screen->state()->deleteShownTemplate();
        QCOMPARE(namesOf(storedTemplates()), QStringList({"Meeting"}));
    }

    // A null typedContent means that the proposed text is left alone. The "spaces" row shows that
    // the name is neither trimmed nor refused, and the last row that two templates may share a
    // name, since the id tells them apart.
    void sheetAddsAnEnabledRegularTemplateThatBecomesLastUsed_data()
    {
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<QString>("typedContent");
        QTest::addColumn<QString>("storedContent");
        QTest::newRow("typed") << "Standup"
                               << "## {{title}}\n{{content}}"
                               << "## {{title}}\n{{content}}";
        QTest::newRow("proposed content kept")
            << "Notes" << QString() << SettingsService::defaultObsidianTemplateText();
        QTest::newRow("spaces are a name") << "   " << QString() << SettingsService::defaultObsidianTemplateText();
        QTest::newRow("a name that exists") << "Default"
                                            << "again"
                                            << "again";
    }
    // Follows one new template from the sheet into the stored list, the last used id, the editor
    // and the tab selection.
    void sheetAddsAnEnabledRegularTemplateThatBecomesLastUsed()
    {
        QFETCH(QString, typedName);
        QFETCH(QString, typedContent);
        QFETCH(QString, storedContent);
        openScreen();
        QPointer<AddTemplateSheet> sheet = openSheet(m_screen->addButton());
        QVERIFY(sheet);
        QCOMPARE(sheet->size(), QSize(500, 600));
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        QCOMPARE(sheet->contentArea()->text(), SettingsService::defaultObsidianTemplateText());
        // Add stays disabled while the name is empty; the content may stay as proposed.
        QVERIFY(!sheet->addButton()->isEnabled());
        QTest::keyClicks(sheet->nameField()->input(), typedName);
        QVERIFY(sheet->addButton()->isEnabled());
        if (!typedContent.isNull())
            sheet->contentArea()->setText(typedContent);
        click(sheet->addButton());
        // Runs the event loop until the QPointer is null, that is, until the sheet has really been
        // deleted.
        QTRY_VERIFY(!sheet);

        const QList<ObsidianTemplate> stored = storedTemplates();
        // Three built-in templates were stored on opening, and the new one makes four. It is
        // appended, so last() finds it and the first three keep their order.
        QCOMPARE(stored.size(), 4);
        const ObsidianTemplate added = stored.last();
        QCOMPARE(added.name, typedName);
        QCOMPARE(added.content, storedContent);
        QVERIFY(added.showInDropdown);
        QVERIFY(!added.isSynced());
        QCOMPARE(namesOf(stored.first(3)), QStringList({"Default", "Meeting", "Daily Note"}));
        QCOMPARE(m_settings.lastUsedTemplateId(), added.id);
        // Naming the new template as last used is not enough: the lookup has to return it too,
        // which it does for an enabled template only.
        QCOMPARE(m_settings.getLastUsedTemplate({}).id, added.id);
        QCOMPARE(editor()->nameRow()->text(), typedName);
        QCOMPARE(editor()->contentArea()->text(), storedContent);
        QCOMPARE(m_screen->tabs()->selectedTabId(), added.id);
    }

    void sheetCancelledChangesNothing_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Escape") << true;
    }
    // Both ways out have to leave the stored list, the tabs and the last used id as they were,
    // although a name was already typed.
    void sheetCancelledChangesNothing()
    {
        QFETCH(bool, byEscape);
        openScreen();
        // Taken after opening, because opening itself stores the built-in templates. A copy taken
        // earlier would be empty and differ for that reason alone.
        const QList<ObsidianTemplate> before = storedTemplates();
        QPointer<AddTemplateSheet> sheet = openSheet(m_screen->addButton());
        QVERIFY(sheet);
        QTest::keyClicks(sheet->nameField()->input(), QStringLiteral("Dropped"));
        // Return in the name field does not submit.
        QTest::keyClick(sheet->nameField()->input(), Qt::Key_Return);
        QVERIFY(sheet->isVisible());
        if (byEscape)
            QTest::keyClick(sheet->nameField()->input(), Qt::Key_Escape);
        else
            click(sheet->cancelButton());
        QTRY_VERIFY(!sheet);
        QCOMPARE(storedTemplates(), before);
        QCOMPARE(tabTitles(), QStringList({"Default", "Meeting", "Daily Note"}));
        QCOMPARE(m_settings.lastUsedTemplateId(), ObsidianTemplate::defaultTemplate().id);
    }

    // A stored "[]" is not the same as a missing key: the missing key brings the built-in
    // templates, while the empty list is respected and stays empty.
    void emptyListShowsTheEmptyStateWhoseButtonAdds()
    {
        QSettings().setValue(QString::fromLatin1(SettingsService::Keys::obsidianTemplates), QByteArray("[]"));
        openScreen();
        QVERIFY(m_screen->emptyState()->isVisible());
        QVERIFY(!m_screen->tabs()->isVisible());
        // There is no editor without a template, so nothing may go through editor() until the
        // first one has been added.
        QVERIFY(!editor());
        QVERIFY(m_screen->placeholdersText()->isVisible());

        QPointer<AddTemplateSheet> sheet = openSheet(m_screen->emptyStateAddButton());
        QVERIFY(sheet);
        QTest::keyClicks(sheet->nameField()->input(), QStringLiteral("First"));
        click(sheet->addButton());
        QTRY_VERIFY(!sheet);
        QVERIFY(m_screen->emptyState()->isHidden());
        QCOMPARE(tabTitles(), QStringList({"First"}));
        QCOMPARE(editor()->nameRow()->text(), QStringLiteral("First"));
        // The template just added is the only one, so the rule against deleting the last one
        // applies to it at once.
        QVERIFY(editor()->nameRow()->isButtonDisabled());
    }

    // A synced template lives in its file. Typing must change that file and the service's copy,
    // and must not touch the list in the settings.
    void syncedTemplateEditsRewriteOnlyItsFile()
    {
        useSyncedFolder();
        openScreen();
        QCOMPARE(m_screen->folderField()->text(), folder());
        QCOMPARE(tabTitles(), QStringList({"Default", "Meeting", "Daily Note", "Retro (synced)", "Standup (synced)"}));
        clickTab(QStringLiteral("Standup"));
        // Copied after the tab was chosen, so the comparison below covers the typing alone.
        const QList<ObsidianTemplate> storedBefore = storedTemplates();
        QVERIFY(editor()->nameRow()->isTextFieldDisabled());
        QVERIFY(editor()->nameRow()->isButtonDisabled());
        QCOMPARE(editor()->contentArea()->text(), QStringLiteral("## {{title}}\n{{content}}"));
        // Calls the state directly, past the disabled button, to show that a synced template is
        // not deleted that way either.
        m_screen->state()->deleteShownTemplate();
        QVERIFY(synced(QStringLiteral("Standup")));

        // Several keys in a row also check that a save does not take the file left by the key
        // before it for an outside change.
        typeAtEnd(editor()->contentArea(), QStringLiteral(" ok"));
        const QString expected = QStringLiteral("## {{title}}\n{{content}} ok");
        QCOMPARE(TestSupport::readFile(folder() + "/Standup.md"), expected.toUtf8());
        QCOMPARE(synced(QStringLiteral("Standup"))->content, expected);
        QCOMPARE(storedTemplates(), storedBefore);
        QVERIFY(editor()->saveErrorLine()->isHidden());
        // QDir::Hidden is included so that a temporary file left beside the templates by a save
        // would show up here.
        QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList({"Retro.md", "Standup.md"}));
    }

    // The flag has no place in the file, so it is kept in the settings under the template's id.
    // The file stays byte for byte the same and no regular template is added.
    void enableOfASyncedTemplateStoresItsPreference()
    {
        useSyncedFolder();
        openScreen();
        clickTab(QStringLiteral("Retro"));
        click(editor()->nameRow()->checkbox());
        const ObsidianTemplate *retro = synced(QStringLiteral("Retro"));
        QVERIFY(!m_settings.getSyncedTemplateShowInDropdown(retro->id));
        QVERIFY(!retro->showInDropdown);
        QCOMPARE(TestSupport::readFile(folder() + "/Retro.md"), QByteArray("retro"));
        QCOMPARE(namesOf(storedTemplates()), QStringList({"Default", "Meeting", "Daily Note"}));
    }

    // Covers both directions: the editor takes over an outside change, and the next key typed
    // builds on the new text instead of bringing back the old.
    void outsideEditIsFollowedAndNeverOverwritten()
    {
        useSyncedFolder();
        openScreen();
        clickTab(QStringLiteral("Standup"));
        QTextEdit *area = editor()->contentArea()->editor();
        QTextCursor caret = area->textCursor();
        // Position 3 is just after "## " and before the text that changes, so it means the same
        // place in the old and the new content. Replacing the text without care would send the
        // caret to the start.
        caret.setPosition(3);
        area->setTextCursor(caret);

        // Rewritten in place, as many editors save.
        TestSupport::writeFile(folder(), QStringLiteral("Standup.md"), "## {{title}} edited\n{{content}}");
        // The change arrives through the folder watch, so it has to be waited for. The area
        // pointer taken above is used again afterwards, which needs the editor to keep its widget
        // over the reload.
        QTRY_COMPARE(editor()->contentArea()->text(), QStringLiteral("## {{title}} edited\n{{content}}"));
        QCOMPARE(area->textCursor().position(), 3);
        QCOMPARE(synced(QStringLiteral("Standup"))->content, QStringLiteral("## {{title}} edited\n{{content}}"));

        typeAtEnd(editor()->contentArea(), QStringLiteral("!"));
        QCOMPARE(TestSupport::readFile(folder() + "/Standup.md"), QByteArray("## {{title}} edited\n{{content}}!"));
    }

    // A link in the folder is listed and its text shown, but typing changes neither the editor nor
    // the file it points to.
    void linkedTemplateIsShownReadOnly()
    {
        useSyncedFolder();
        TestSupport::writeFile(m_root->path(), QStringLiteral("outside-secret.md"), "secret");
        // The target is relative to the link's own folder, so "../" leads from the templates
        // folder up to the temporary root.
        QVERIFY(QFile::link(QStringLiteral("../outside-secret.md"), folder() + "/evil.md"));
        openScreen();
        clickTab(QStringLiteral("evil"));
        QCOMPARE(editor()->contentArea()->text(), QStringLiteral("secret"));
        QVERIFY(editor()->readOnlyLine()->isVisible());
        QCOMPARE(editor()->readOnlyLine()->text(),
            QStringLiteral("Template file is a link to another file, so it is read-only here"));
        typeAtEnd(editor()->contentArea(), QStringLiteral("!"));
        QCOMPARE(editor()->contentArea()->text(), QStringLiteral("secret"));
        QCOMPARE(TestSupport::readFile(m_root->filePath(QStringLiteral("outside-secret.md"))), QByteArray("secret"));
        // Saves a light and a dark picture beside the test program for looking at. Only the saving
        // is checked, not the colours.
        for (const bool dark : {false, true}) {
            m_screen->setPalette(dark ? SettingsPalettes::dark() : QPalette());
            settle();
            const QString path = QDir(QCoreApplication::applicationDirPath())
                                     .filePath(QStringLiteral("templates-link-%1.png").arg(dark ? "dark" : "light"));
            QVERIFY(m_screen->grab().save(path));
        }
        m_screen->setPalette(QPalette());

        // Goes on to an ordinary file to show that being read-only belongs to the shown template
        // and does not stick to the editor.
        clickTab(QStringLiteral("Retro"));
        QVERIFY(editor()->readOnlyLine()->isHidden());
        typeAtEnd(editor()->contentArea(), QStringLiteral("!"));
        QCOMPARE(TestSupport::readFile(folder() + "/Retro.md"), QByteArray("retro!"));
    }

    // The file on disk wins here: the key typed over the old text is dropped, the outside text is
    // loaded, and the error line says why.
    void editRacingAnUnreportedOutsideWriteKeepsTheFile()
    {
        useSyncedFolder();
        openScreen();
        clickTab(QStringLiteral("Standup"));
        // Written outside, and typed into before the folder watch reports it.
        TestSupport::writeFile(folder(), QStringLiteral("Standup.md"), "outside");
        // There is no settle() before this, since running the event loop could let the watch
        // report the change and the race would be gone.
        typeAtEnd(editor()->contentArea(), QStringLiteral("x"));
        QCOMPARE(TestSupport::readFile(folder() + "/Standup.md"), QByteArray("outside"));
        QTRY_COMPARE(editor()->contentArea()->text(), QStringLiteral("outside"));
        QVERIFY(editor()->saveErrorLine()->isVisible());
        QCOMPARE(editor()->saveErrorLine()->text(),
            QStringLiteral("Could not save Standup.md: Template file was changed outside Mirvale"));

        // The editor now starts from "outside", so "y" gives "outsidey". This save works and takes
        // the error line away.
        typeAtEnd(editor()->contentArea(), QStringLiteral("y"));
        QCOMPARE(TestSupport::readFile(folder() + "/Standup.md"), QByteArray("outsidey"));
        QVERIFY(editor()->saveErrorLine()->isHidden());
    }

    void unwritableFileShowsTheErrorAndKeepsItsText()
    {
        useSyncedFolder();
        openScreen();
        clickTab(QStringLiteral("Retro"));
        {
            // A file-size limit fails the write even with rights that ignore permissions.
            FileSizeLimit limit(3);
            // The new text "retro!" has six characters and exceeds the limit of 3, so the save
            // fails. The block ends the limit before the second write, which has to succeed.
            typeAtEnd(editor()->contentArea(), QStringLiteral("!"));
        }
        QCOMPARE(TestSupport::readFile(folder() + "/Retro.md"), QByteArray("retro"));
        // The service's copy has to go on matching the file. Taking in the unsaved text would
        // present it as stored.
        QCOMPARE(synced(QStringLiteral("Retro"))->content, QStringLiteral("retro"));
        QVERIFY(editor()->saveErrorLine()->isVisible());
        // The system's reason ("File too large"), in the user's language.
        QCOMPARE(editor()->saveErrorLine()->text(),
            QStringLiteral("Could not save Retro.md: ") + QString::fromLocal8Bit(std::strerror(EFBIG)));
        // The line contains a file name and system text, which as rich text could be read as
        // markup.
        QCOMPARE(editor()->saveErrorLine()->textFormat(), Qt::PlainText);
        // The unsaved text stays in the editor and goes out with the next write that works.
        QCOMPARE(editor()->contentArea()->text(), QStringLiteral("retro!"));

        // The editor still holds "retro!", so this key writes "retro!?" and both characters reach
        // the file together.
        typeAtEnd(editor()->contentArea(), QStringLiteral("?"));
        QCOMPARE(TestSupport::readFile(folder() + "/Retro.md"), QByteArray("retro!?"));
        QVERIFY(editor()->saveErrorLine()->isHidden());
    }

    // Both folders hold two files, so code that noticed a change only by the number of templates
    // would miss this one.
    void anotherFolderWithAsManyFilesReplacesTheSyncedTemplates()
    {
        useSyncedFolder();
        TestSupport::writeFile(folder("other"), QStringLiteral("Alpha.md"), "alpha");
        TestSupport::writeFile(folder("other"), QStringLiteral("Beta.md"), "beta");
        openScreen();
        clickTab(QStringLiteral("Standup"));
        // Holds a single answer, which the first click uses up. The second click further down
        // finds none and counts as cancelled.
        m_chooser.answers = {folder("other")};
        click(m_screen->folderField()->button());
        QCOMPARE(m_chooser.requests.size(), 1);
        QCOMPARE(m_chooser.requests.first().prompt, QStringLiteral("Select Templates Folder"));
        QCOMPARE(m_chooser.requests.first().message, QStringLiteral("Select a folder containing .md template files"));

        QCOMPARE(m_settings.templatesFolderPath(), folder("other"));
        QCOMPARE(m_screen->folderField()->text(), folder("other"));
        QCOMPARE(tabTitles(), QStringList({"Default", "Meeting", "Daily Note", "Alpha (synced)", "Beta (synced)"}));
        // The vanished template's editor gives way to the last used (or first) template.
        QCOMPARE(editor()->nameRow()->text(), QStringLiteral("Default"));

        // A cancelled chooser changes nothing.
        click(m_screen->folderField()->button());
        QCOMPARE(m_settings.templatesFolderPath(), folder("other"));
    }

    // Clearing the field forgets the folder and drops its tabs, but leaves the files on disk. A
    // synced template is shown at that moment, so the editor has to fall back to a regular one.
    void clearingTheFolderRemovesTheSyncedTemplates()
    {
        useSyncedFolder();
        openScreen();
        clickTab(QStringLiteral("Retro"));
        FieldLineEdit *field = m_screen->folderField()->input();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(m_settings.templatesFolderPath(), QString(""));
        QCOMPARE(tabTitles(), QStringList({"Default", "Meeting", "Daily Note"}));
        QCOMPARE(editor()->nameRow()->text(), QStringLiteral("Default"));
        QVERIFY(QFile::exists(folder() + "/Retro.md"));
    }

    void trashStandsOutOfItsButton_data()
    {
        QTest::addColumn<QColor>("base");
        QTest::addColumn<QColor>("text");
        QTest::newRow("light") << QColor(Qt::white) << QColor(Qt::black);
        QTest::newRow("dark") << QColor(58, 58, 59) << QColor(235, 235, 235);
    }
    // Paints the delete button to an image and looks for the pixel that differs most from the
    // button's background, so the icon is judged as drawn and not by the colour it was given.
    void trashStandsOutOfItsButton()
    {
        QFETCH(QColor, base);
        QFETCH(QColor, text);
        QPalette palette;
        palette.setColor(QPalette::Base, base);
        palette.setColor(QPalette::Window, base);
        palette.setColor(QPalette::WindowText, text);
        QApplication::setPalette(palette);
        // Puts the default palette back even when a check returns early; otherwise later tests
        // would run in these colours.
        const auto restore = qScopeGuard([] { QApplication::setPalette(QPalette()); });
        openScreen();
        SingleButton *trash = editor()->nameRow()->button();
        QVERIFY(trash && trash->isVisible());
        const QImage image = trash->grab().toImage();
        // Taken near the left edge at half height, a spot that has to show plain background and
        // not the icon.
        const QColor background = image.pixelColor(3, image.height() / 2);
        double strongest = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                strongest = std::max(strongest, Pixels::contrast(image.pixelColor(x, y), background));
        }
        // The softened edges of the icon contrast less, so its strongest pixel is the one that
        // counts. On failure the message prints the value found.
        QVERIFY2(strongest >= 3.0, qPrintable(QString::number(strongest)));
    }

    // The entry is well formed, but the comma before the closing bracket makes the whole array
    // invalid JSON. The original bytes must be moved to a second key unchanged before the built-in
    // list takes their place.
    void undecodableStoredTemplatesAreKeptAndSaid()
    {
        const QByteArray precious = R"([{"id":"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0","name":"Precious",)"
                                    R"("content":"Mine","showInDropdown":true,"type":{"regular":{}}},])";
        QSettings().setValue(QString::fromLatin1(SettingsService::Keys::obsidianTemplates), precious);
        openScreen();
        QCOMPARE(tabTitles(), QStringList({"Default", "Meeting", "Daily Note"}));
        QVERIFY(m_screen->unreadableNotice()->isVisible());
        QCOMPARE(m_screen->unreadableNotice()->text(),
            QStringLiteral("The stored templates could not be read, so the built-in ones are shown. "
                           "They were kept under ObsidianTemplatesUnreadable in the settings file."));
        QCOMPARE(
            QSettings().value(QString::fromLatin1(SettingsService::Keys::obsidianTemplatesUnreadable)).toByteArray(),
            precious);
        m_screen->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath("templates-unreadable.png"));

        // Shown again, the list now reads well and nothing is said.
        m_screen.reset();
        openScreen();
        QVERIFY(m_screen->unreadableNotice()->isHidden());
    }

    // An empty problem means that no line is to be shown. The "~" rows point at what the test
    // creates under the home folder.
    void templatesFolderProblemIsSaidUnderTheField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("problem");
        QTest::newRow("missing") << QStringLiteral("/no/such/templates")
                                 << QStringLiteral("This folder does not exist");
        QTest::newRow("a file") << QStringLiteral("~/Retro.md") << QStringLiteral("This path is not a folder");
        QTest::newRow("folder below home") << QStringLiteral("~/templates") << QString();
        QTest::newRow("cleared") << QString() << QString();
    }
    void templatesFolderProblemIsSaidUnderTheField()
    {
        QFETCH(QString, typed);
        QFETCH(QString, problem);
        // Files go under the home folder because that is where "~" leads.
        const QString home = QDir::homePath();
        TestSupport::writeFile(home + QStringLiteral("/templates"), QStringLiteral("Standup.md"), "standup");
        TestSupport::writeFile(home, QStringLiteral("Retro.md"), "retro");
        openScreen();
        FieldLineEdit *field = m_screen->folderField()->input();
        field->setFocus();
        field->selectAll();
        if (typed.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        else
            field->insert(typed);
        // No wait here: this screen judges the path as soon as the text changes.
        QCOMPARE(m_screen->folderProblem()->isVisible(), !problem.isEmpty());
        QCOMPARE(m_screen->folderProblem()->text(), problem);
        // The synced tab may appear only for the row that names a real folder of templates.
        QCOMPARE(tabTitles().contains(QStringLiteral("Standup (synced)")), typed == QStringLiteral("~/templates"));
        // The field may hold "~", but the stored path is absolute: "~/templates" loses its first
        // character and becomes the home path followed by "/templates".
        if (typed.startsWith(u'~'))
            QCOMPARE(m_settings.templatesFolderPath(), home + typed.mid(1));
    }
};

// Provides main() with an application object for the widgets. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TemplatesScreenTest)
#include "tst_templatesscreen.moc"
