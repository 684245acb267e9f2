// The command editor as the user meets it: typing and pushes, the routed keys, the
// whole-token Backspace with undo, the restyled line, and clicks and hover on tokens.
#include "views/command/SystemColors.h"
#include "views/command/editor/CustomTextEditor.h"

#include "Pixels.h"
#include "TestSupport.h"

#include <QApplication>
#include <QGlyphRun>
#include <QKeyEvent>
#include <QRawFont>
#include <QScopeGuard>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {

// One token click as the editor reported it. The kind is this test's own label for the signal that
// fired, as the three click signals carry the same arguments.
struct Click {
    QString kind;
    Utf16Range range;
    QString text;
};

} // namespace

// Exercises a CustomTextEditor inside a shown window with simulated keys and mouse events. For
// each test function init builds a fresh host and editor and connects recorders, which fill
// m_changes with user edits and m_clicks with token clicks; cleanup destroys the window again.
// Tests put a line in place with setLine or pushText, act on it, and then compare the text, the
// recorded signals, the formats in the layout or the grabbed pixels. Positions are UTF-16 units in
// the whole document, line breaks included.
class TestCustomTextEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void typingHandsOverEachNewText();
    void pushEmitsNothingAndPutsTheCaretAtTheEnd();
    void pushWhileEditingNeedsForce();
    void pushFromTheChangeHandlerLandsWhole();
    void ctrlReturnRunsTheCommandOncePerPress();
    void returnKey_data();
    void returnKey();
    void arrowKeys();
    void tabKey();

    void tokenBackspace_data();
    void tokenBackspace();
    void backspaceWithSelectionDeletesTheSelection();

    void tokensTakeTheirKindsLook();
    void markdownLook();
    void tagsUseThePaletteTextColour();
    void textIsDrawnInTheTextFontWhateverTheAppFamily_data();
    void textIsDrawnInTheTextFontWhateverTheAppFamily();
    void staleStylesAreGoneAfterAnEdit();

    void clicksOnTokens();
    void clicksBesideTokensPlaceTheCaret();
    void backgroundsAndHover();

private:
    QTextCharFormat formatAt(int position) const;
    QPoint centreOf(Utf16Range range) const;
    QRgb backgroundOf(const QImage &image, Utf16Range range) const;
    void setLine(const QString &text, int caret);

    // Owns the editor as its child, so deleting the host is enough to free both.
    QWidget *m_host = nullptr;
    CustomTextEditor *m_editor = nullptr;
    // The texts handed over by textChangedByUser since the last clear, oldest first. Pushed texts
    // must not appear here.
    QStringList m_changes;
    QList<Click> m_clicks;
};

void TestCustomTextEditor::initTestCase()
{
    TestSupport::prepareApplication();
}

void TestCustomTextEditor::init()
{
    m_host = new QWidget;
    m_host->setAutoFillBackground(true);
    QPalette palette = m_host->palette();
    // A known white ground lets backgroundsAndHover judge token colours by their channels and
    // expect pure white where nothing is painted.
    palette.setColor(QPalette::Window, Qt::white);
    m_host->setPalette(palette);
    auto *layout = new QVBoxLayout(m_host);
    m_editor = new CustomTextEditor(m_host);
    layout->addWidget(m_editor);
    m_editor->setTemplateNamesProvider([] { return QStringList {"Default", "Meeting", "Daily Note"}; });
    m_editor->setFolderNamesProvider([] { return QStringList {"Projects"}; });
    m_host->resize(600, 120);
    m_host->show();
    m_host->activateWindow();
    // Focus needs an active window, and pushWhileEditingNeedsForce depends on the editor really
    // having it.
    QVERIFY(QTest::qWaitForWindowActive(m_host));
    m_editor->setFocus();

    m_changes.clear();
    m_clicks.clear();
    connect(m_editor, &CustomTextEditor::textChangedByUser, this, [this](const QString &text) {
        // The editor must already hold the new text when it signals. A failure here leaves just
        // this lambda, yet still marks the running test as failed.
        QCOMPARE(m_editor->text(), text);
        m_changes << text;
    });
    const auto record = [this](const QString &kind) {
        // The returned handler outlives the call that made it, so the kind is captured by copy.
        return [this, kind](Utf16Range range, const QString &text) { m_clicks.append({kind, range, text}); };
    };
    connect(m_editor, &CustomTextEditor::commandClicked, this, record("command"));
    connect(m_editor, &CustomTextEditor::templateClicked, this, record("template"));
    connect(m_editor, &CustomTextEditor::hashtagClicked, this, record("hashtag"));
}

// Runs after a failed test as well, so the next init starts without an old window. The editor's
// connections end with it.
void TestCustomTextEditor::cleanup()
{
    delete m_host;
    m_host = nullptr;
    m_editor = nullptr;
}

// Reads the formats laid over the text in the block's layout, which are separate from the
// character formats stored in the document. Runs count from the start of their block: if a block
// begins at 10, position 13 is offset 3. A position that no run covers gives an empty format.
QTextCharFormat TestCustomTextEditor::formatAt(int position) const
{
    const QTextBlock block = m_editor->document()->findBlock(position);
    const int offset = position - block.position();
    for (const QTextLayout::FormatRange &run : block.layout()->formats()) {
        if (offset >= run.start && offset < run.start + run.length)
            return run.format;
    }
    return {};
}

// The result is in viewport coordinates, so mouse events that use it go to the viewport. A range
// without a rectangle gives (0, 0), and a click there would miss the token.
QPoint TestCustomTextEditor::centreOf(Utf16Range range) const
{
    const auto rect = m_editor->rectForRange(range);
    return rect ? rect->center().toPoint() : QPoint();
}

// The image must be a grab of the host, which is why the rectangle is mapped from the viewport
// first. The range needs a rectangle, as the optional is dereferenced unchecked.
QRgb TestCustomTextEditor::backgroundOf(const QImage &image, Utf16Range range) const
{
    // Inset from the rounded corners; the glyphs cover less of it than the background does.
    const QRect inViewport = m_editor->rectForRange(range)->toAlignedRect().adjusted(3, 3, -3, -3);
    const QRect inHost(m_editor->viewport()->mapTo(m_host, inViewport.topLeft()), inViewport.size());
    return Pixels::commonest(image, inHost).rgb();
}

// Puts a line in place with the caret where a test wants it. The push moves the caret to the end,
// so it is set afterwards, and m_changes is cleared last so that it holds just what the test
// causes. The caret must lie within the text.
void TestCustomTextEditor::setLine(const QString &text, int caret)
{
    QVERIFY(m_editor->pushText(text, true));
    QTextCursor cursor = m_editor->textCursor();
    cursor.setPosition(caret);
    m_editor->setTextCursor(cursor);
    m_changes.clear();
}

void TestCustomTextEditor::typingHandsOverEachNewText()
{
    QTest::keyClicks(m_editor, "/rec");
    QCOMPARE(m_changes, QStringList({"/", "/r", "/re", "/rec"}));
    // The token ranges follow the typing at once, and an unfinished "/rec" already counts as a
    // command.
    QCOMPARE(m_editor->tokenRanges().commandRanges, QList<Utf16Range>({{0, 4}}));
}

void TestCustomTextEditor::pushEmitsNothingAndPutsTheCaretAtTheEnd()
{
    const QString text = "/new_note \U0001F4DD idea";
    QVERIFY(m_editor->pushText(text, true));
    QCOMPARE(m_editor->text(), text);
    // The size counts UTF-16 units, so the emoji adds two; a caret computed from characters would
    // stop one short.
    QCOMPARE(m_editor->textCursor().position(), text.size());
    QVERIFY(!m_editor->textCursor().hasSelection());
    QVERIFY(m_changes.isEmpty());
    QCOMPARE(m_editor->tokenRanges().commandRanges, QList<Utf16Range>({{0, 9}}));
}

// Without force, a push is refused while the editor has focus, so it cannot overwrite what the
// user is typing. Once the focus is gone the same push succeeds, and repeating it returns false
// because the text is already there.
void TestCustomTextEditor::pushWhileEditingNeedsForce()
{
    QTest::keyClicks(m_editor, "abc");
    QVERIFY(!m_editor->pushText("xyz", false));
    QCOMPARE(m_editor->text(), "abc");

    m_editor->clearFocus();
    QVERIFY(m_editor->pushText("xyz", false));
    QCOMPARE(m_editor->text(), "xyz");
    QVERIFY(!m_editor->pushText("xyz", false));

    // Keys go directly to the widget named here, focused or not. The "!" lands behind "xyz"
    // because the push left the caret at the end.
    QTest::keyClicks(m_editor, "!");
    QVERIFY(m_editor->pushText("forced", true));
    QCOMPARE(m_editor->text(), "forced");
    QCOMPARE(m_changes, QStringList({"a", "ab", "abc", "xyz!"}));
}

void TestCustomTextEditor::pushFromTheChangeHandlerLandsWhole()
{
    // The owner completes a bare /new_note with the last template, as the command line does.
    connect(m_editor, &CustomTextEditor::textChangedByUser, this, [this](const QString &text) {
        if (text == "/new_note")
            m_editor->pushText("/new_note  $Default ", true);
    });
    QTest::keyClicks(m_editor, "/new_note");
    // Nine keys make nine changes; the push made inside the ninth adds none.
    QCOMPARE(m_changes.size(), 9);
    QCOMPARE(m_editor->text(), "/new_note  $Default ");
    // 9 units of command, 2 spaces, 8 of "$Default" and a closing space make 20, with the
    // parameter starting at 11. The next key must land behind all of it.
    QCOMPARE(m_editor->textCursor().position(), 20);
    QCOMPARE(m_editor->tokenRanges().templateRanges, QList<Utf16Range>({{11, 8}}));

    QTest::keyClicks(m_editor, "x");
    QCOMPARE(m_editor->text(), "/new_note  $Default x");
}

void TestCustomTextEditor::ctrlReturnRunsTheCommandOncePerPress()
{
    int runs = 0;
    connect(m_editor, &CustomTextEditor::commandEnter, this, [&] { ++runs; });
    // A handler that declines plain Enter must not matter here: with Control held, the key runs
    // the command and adds no line break.
    m_editor->setEnterKeyHandler([] { return false; });
    QTest::keyClicks(m_editor, "/new_note hi");
    m_changes.clear();

    QTest::keyClick(m_editor, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(m_editor, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    QCOMPARE(runs, 2);
    // Key clicks are never auto-repeats, so the repeat of a held key is built by hand; its last
    // argument marks it as one. It must neither run the command again nor change the text.
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier, QString(), true);
    QApplication::sendEvent(m_editor, &held);
    QCOMPARE(runs, 2);
    QCOMPARE(m_editor->text(), "/new_note hi");
    QVERIFY(m_changes.isEmpty());
}

// The handler column picks the set-up: 0 installs none, 1 installs one that returns false, 2 one
// that returns true. The first two must both end in a line break.
void TestCustomTextEditor::returnKey_data()
{
    QTest::addColumn<int>("handler");
    QTest::addColumn<QString>("text");
    QTest::newRow("no handler") << 0 << "a\n";
    QTest::newRow("not handled") << 1 << "a\n";
    QTest::newRow("handled") << 2 << "a";
}

void TestCustomTextEditor::returnKey()
{
    QFETCH(int, handler);
    QFETCH(QString, text);
    int calls = 0;
    if (handler > 0)
        m_editor->setEnterKeyHandler([&calls, handled = handler == 2] {
            ++calls;
            return handled;
        });
    QTest::keyClicks(m_editor, "a");
    QTest::keyClick(m_editor, Qt::Key_Return);
    QCOMPARE(m_editor->text(), text);
    // Typing "a" must not reach the handler, so a single call is expected whenever one is
    // installed.
    QCOMPARE(calls, handler > 0 ? 1 : 0);
}

void TestCustomTextEditor::arrowKeys()
{
    QList<ArrowDirection> directions;
    bool handled = true;
    // The flag is captured by reference, so clearing it below changes the answer of the handler
    // already installed.
    m_editor->setArrowKeyHandler([&](ArrowDirection direction) {
        directions << direction;
        return handled;
    });
    setLine("one\ntwo", 7);
    QTest::keyClick(m_editor, Qt::Key_Up);
    QTest::keyClick(m_editor, Qt::Key_Down);
    QCOMPARE(directions, QList<ArrowDirection>({ArrowDirection::up, ArrowDirection::down}));
    // A handled arrow key must not move the caret as well: it stays at 7, the end of "two".
    QCOMPARE(m_editor->textCursor().position(), 7);

    handled = false;
    QTest::keyClick(m_editor, Qt::Key_Up);
    // Once the handler declines, Up does its normal work and moves the caret to the first line.
    QCOMPARE(m_editor->textCursor().blockNumber(), 0);
}

// Without a handler Tab types a tab character. With one that returns true the text keeps its
// single tab, so the key was consumed and not also inserted.
void TestCustomTextEditor::tabKey()
{
    QTest::keyClick(m_editor, Qt::Key_Tab);
    QCOMPARE(m_editor->text(), "\t");

    int calls = 0;
    m_editor->setTabKeyHandler([&] {
        ++calls;
        return true;
    });
    QTest::keyClick(m_editor, Qt::Key_Tab);
    QCOMPARE(m_editor->text(), "\t");
    QCOMPARE(calls, 1);
}

// The rows repeat cases of the scanner's table, now with the edit that follows. Where no token
// touches the caret a single character goes: at 12 in "/new_note hello" that is the "e", leaving
// "hllo".
void TestCustomTextEditor::tokenBackspace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("result");

    QTest::newRow("right after the token") << "/new_note hello" << 9 << " hello";
    QTest::newRow("directly before the slash") << "/new_note hello" << 0 << " hello";
    QTest::newRow("inside a word") << "/new_note hello" << 12 << "/new_note hllo";
    QTest::newRow("between two tokens") << "/new_note/x" << 9 << "/new_note";
    QTest::newRow("a path at the end") << "see notes/daily" << 15 << "see notes";
}

void TestCustomTextEditor::tokenBackspace()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, result);

    setLine(text, caret);
    QTest::keyClick(m_editor, Qt::Key_Backspace);
    QCOMPARE(m_editor->text(), result);
    // The whole token goes in one change. Deleting it character by character would report several
    // texts and need several undos.
    QCOMPARE(m_changes, QStringList {result});
    // In these rows a command is left exactly when the result begins with a slash, so this catches
    // ranges kept from before the edit.
    QCOMPARE(m_editor->tokenRanges().commandRanges.isEmpty(), !result.startsWith('/'));

    // One undoable edit: Undo brings the line back whole, as one more change.
    QTest::keyClick(m_editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_editor->text(), text);
    QCOMPARE(m_changes, QStringList({result, text}));
}

// The selection covers units 10 to 14, "hello". Backspace removes that and leaves the command and
// its space alone.
void TestCustomTextEditor::backspaceWithSelectionDeletesTheSelection()
{
    setLine("/new_note hello", 10);
    QTextCursor cursor = m_editor->textCursor();
    cursor.setPosition(15, QTextCursor::KeepAnchor);
    m_editor->setTextCursor(cursor);
    QTest::keyClick(m_editor, Qt::Key_Backspace);
    QCOMPARE(m_editor->text(), "/new_note ");
}

// Samples the last character of the parameter (17) and the first of the hashtag (19), so runs that
// are off by one show up. The plain "x" at 28 is checked as well, because ordinary text also
// carries a format with its own size and weight.
void TestCustomTextEditor::tokensTakeTheirKindsLook()
{
    m_editor->pushText("/new_note $Meeting #tag-one x", true);
    const QColor textColor = m_editor->palette().color(QPalette::Text);

    const QTextCharFormat command = formatAt(0);
    QCOMPARE(command.foreground().color(), SystemColors::blue());
    QVERIFY(command.fontFixedPitch());
    QCOMPARE(command.fontWeight(), int(QFont::Medium));
    QCOMPARE(command.property(QTextFormat::FontPixelSize).toInt(), 14);
    QCOMPARE(command.fontStretch(), 105);

    const QTextCharFormat parameter = formatAt(17);
    QCOMPARE(parameter.foreground().color(), SystemColors::green());
    QCOMPARE(parameter.fontStretch(), 105);

    const QTextCharFormat hashtag = formatAt(19);
    QCOMPARE(hashtag.foreground().color(), textColor);
    QCOMPARE(hashtag.fontWeight(), int(QFont::Bold));
    QVERIFY(hashtag.fontFixedPitch());
    // Asks whether the property is set at all: the wider stretch belongs to commands and
    // parameters, not to hashtags.
    QVERIFY(!hashtag.hasProperty(QTextFormat::FontStretch));

    const QTextCharFormat plain = formatAt(28);
    QCOMPARE(plain.foreground().color(), textColor);
    QVERIFY(!plain.fontFixedPitch());
    QCOMPARE(plain.property(QTextFormat::FontPixelSize).toInt(), 14);
    QCOMPARE(plain.fontWeight(), int(QFont::Normal));
}

// Digits, "#" and "*" also occur in emoji fonts as the base of keycap emoji, so a poor font
// fallback can draw them from there. The rows check such pieces, a run with spaces and a real
// emoji, each with the one family it must use.
void TestCustomTextEditor::textIsDrawnInTheTextFontWhateverTheAppFamily_data()
{
    QTest::addColumn<QString>("piece");
    QTest::addColumn<QString>("family");
    QTest::newRow("date") << "2024-05-12"
                          << "DejaVu Sans";
    QTest::newRow("time") << "10:30"
                          << "DejaVu Sans";
    QTest::newRow("space") << " at "
                           << "DejaVu Sans";
    QTest::newRow("hashtag") << "#idea"
                             << "DejaVu Sans Mono";
    QTest::newRow("italic marks") << "*quick*"
                                  << "DejaVu Sans";
    QTest::newRow("emoji") << QString::fromUtf8("\xF0\x9F\x93\x9D") << "Noto Color Emoji";
}

void TestCustomTextEditor::textIsDrawnInTheTextFontWhateverTheAppFamily()
{
    QFETCH(QString, piece);
    QFETCH(QString, family);
    // A desktop without a platform theme names a family that no installed font has.
    const QFont appFont = QApplication::font();
    // Puts the application font back even when a check returns early; otherwise later tests would
    // run with the missing family.
    const auto restore = qScopeGuard([&] { QApplication::setFont(appFont); });
    QApplication::setFont(QFont(QStringLiteral("No Such Family"), 13));

    // A separate editor is made after the font change, so it starts out under the missing family.
    CustomTextEditor editor;
    editor.resize(700, 60);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    const QString line = QString::fromUtf8("meeting 2024-05-12 at 10:30 #idea *quick* \xF0\x9F\x93\x9D");
    editor.pushText(line, true);
    const QTextBlock block = editor.document()->firstBlock();
    const qsizetype start = line.indexOf(piece);
    const QList<QGlyphRun> runs = block.layout()->glyphRuns(int(start), int(piece.size()));
    QVERIFY(!runs.isEmpty());
    // The layout splits its glyphs by font, so a piece drawn from two families gives several runs,
    // and one wrong run fails the row.
    for (const QGlyphRun &run : runs)
        QCOMPARE(run.rawFont().familyName(), family);
}

void TestCustomTextEditor::markdownLook()
{
    // Bold, a heading, an underlined link text holding a hashtag, and a struck command.
    m_editor->pushText("**b** *i*\n## Head\n[see #x](u) ~~ /recent~~", true);
    QCOMPARE(formatAt(0).fontWeight(), int(QFont::Bold));
    QVERIFY(!formatAt(0).fontItalic());
    QVERIFY(formatAt(7).fontItalic());
    QCOMPARE(formatAt(10).property(QTextFormat::FontPixelSize).toInt(), 14);
    // The first line has 9 units and a break, so the second starts at 10: the "##" there keeps 14
    // pixels while "Head", from 13, gets 18.
    QCOMPARE(formatAt(13).property(QTextFormat::FontPixelSize).toInt(), 18);
    QCOMPARE(formatAt(13).fontWeight(), int(QFont::Bold));

    QVERIFY(formatAt(19).fontUnderline());
    // Position 25 is the closing bracket. The underline belongs to the link's text at 19 to 24,
    // not to its marks.
    QVERIFY(!formatAt(25).fontUnderline());
    // The hashtag's own look wins over the tag rule; the link's underline stays under it.
    const QTextCharFormat hashtagInLink = formatAt(24);
    QVERIFY(hashtagInLink.fontUnderline());
    QVERIFY(hashtagInLink.fontFixedPitch());
    // The size tells the two looks apart: a hashtag token has 14 pixels, whereas the plain tag
    // rule gives 13, as tagsUseThePaletteTextColour shows.
    QCOMPARE(hashtagInLink.property(QTextFormat::FontPixelSize).toInt(), 14);
    QCOMPARE(hashtagInLink.fontWeight(), int(QFont::Bold));

    const QTextCharFormat struckCommand = formatAt(33);
    QVERIFY(struckCommand.fontStrikeOut());
    QCOMPARE(struckCommand.foreground().color(), SystemColors::blue());
}

// In "a#tag" the sign is glued to a letter, so it is no hashtag token and the Markdown tag rule
// alone styles it. The palette is changed before the push, and the new text must take its colour
// from there and not from a fixed value.
void TestCustomTextEditor::tagsUseThePaletteTextColour()
{
    QPalette dark = m_editor->palette();
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    m_editor->setPalette(dark);
    m_editor->pushText("a#tag", true);
    QCOMPARE(formatAt(2).foreground().color(), QColor(230, 230, 230));
    QCOMPARE(formatAt(2).fontWeight(), int(QFont::Bold));
    QCOMPARE(formatAt(2).property(QTextFormat::FontPixelSize).toInt(), 13);
}

void TestCustomTextEditor::staleStylesAreGoneAfterAnEdit()
{
    setLine("~~gone~~ /recent", 8);
    QVERIFY(formatAt(3).fontStrikeOut());
    // Removes the last "~", which breaks the closing pair. The strike must vanish from "gone"
    // although those characters were not edited themselves.
    QTest::keyClick(m_editor, Qt::Key_Backspace);
    QVERIFY(!formatAt(3).fontStrikeOut());

    QTextCursor cursor = m_editor->textCursor();
    // The line is one unit shorter now, so the slash has moved from 9 to 8. Deleting it turns the
    // command into a plain word.
    cursor.setPosition(8);
    m_editor->setTextCursor(cursor);
    QTest::keyClick(m_editor, Qt::Key_Delete);
    QCOMPARE(m_editor->text(), "~~gone~ recent");
    QVERIFY(m_editor->tokenRanges().commandRanges.isEmpty());
    QCOMPARE(formatAt(9).foreground().color(), m_editor->palette().color(QPalette::Text));
    QVERIFY(!formatAt(9).fontFixedPitch());
}

// Clicks the middle of each token and expects the matching signal with the token's range and full
// text, marks included. A token click must not act as a caret click too: the caret stays at 2,
// where setLine put it.
void TestCustomTextEditor::clicksOnTokens()
{
    setLine("/new_note $Meeting #idea", 2);
    QWidget *viewport = m_editor->viewport();

    QTest::mouseClick(viewport, Qt::LeftButton, {}, centreOf({0, 9}));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, centreOf({10, 8}));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, centreOf({19, 5}));
    QCOMPARE(m_clicks.size(), 3);
    QCOMPARE(m_clicks[0].kind, "command");
    QCOMPARE(m_clicks[0].range, Utf16Range({0, 9}));
    QCOMPARE(m_clicks[0].text, "/new_note");
    QCOMPARE(m_clicks[1].kind, "template");
    QCOMPARE(m_clicks[1].text, "$Meeting");
    QCOMPARE(m_clicks[2].kind, "hashtag");
    QCOMPARE(m_clicks[2].range, Utf16Range({19, 5}));
    QCOMPARE(m_clicks[2].text, "#idea");
    QCOMPARE(m_editor->textCursor().position(), 2);
    QVERIFY(m_changes.isEmpty());
}

void TestCustomTextEditor::clicksBesideTokensPlaceTheCaret()
{
    setLine("/recent later", 0);
    const QRectF token = *m_editor->rectForRange({0, 7});
    // The right half of the last character maps to the position after the token.
    QTest::mouseClick(
        m_editor->viewport(), Qt::LeftButton, {}, QPoint(int(token.right() - 3), int(token.center().y())));
    QVERIFY(m_clicks.isEmpty());
    // A click at the token's very end places the caret behind it, so the user can go on typing
    // there instead of triggering the command.
    QCOMPARE(m_editor->textCursor().position(), 7);

    const QRectF word = *m_editor->rectForRange({8, 5});
    QTest::mouseClick(m_editor->viewport(), Qt::LeftButton, {}, word.center().toPoint());
    QVERIFY(m_clicks.isEmpty());
    QVERIFY(m_editor->textCursor().position() > 8);
}

void TestCustomTextEditor::backgroundsAndHover()
{
    setLine("/new_note $Meeting #idea", 0);
    QWidget *viewport = m_editor->viewport();
    const Utf16Range command {0, 9};
    const Utf16Range parameter {10, 8};
    const Utf16Range hashtag {19, 5};

    QImage image = m_host->grab().toImage();
    const QRgb commandPixel = backgroundOf(image, command);
    const QRgb parameterPixel = backgroundOf(image, parameter);
    // The backgrounds are compared by channel with a margin rather than by exact value, so a
    // change of shade passes while a lost or swapped tint fails.
    QVERIFY2(qBlue(commandPixel) > qRed(commandPixel) + 30, "command tokens sit on blue");
    QVERIFY2(qGreen(parameterPixel) > qRed(parameterPixel) + 30, "parameters sit on green");
    QVERIFY2(qGreen(parameterPixel) > qBlue(parameterPixel) + 10, "parameters sit on green");
    // At rest a hashtag has no background of its own, so the host's white shows. It still reacts
    // to the pointer below.
    QCOMPARE(backgroundOf(image, hashtag), qRgb(255, 255, 255));

    QTest::mouseMove(viewport, centreOf(parameter));
    QCOMPARE(m_editor->hoveredRange(), std::optional(parameter));
    QCOMPARE(viewport->cursor().shape(), Qt::PointingHandCursor);
    image = m_host->grab().toImage();
    // On white, a denser green lowers the red channel; a drop of more than 15 shows that the hover
    // is visible. The command next to it must keep exactly the same pixel.
    QVERIFY2(qRed(backgroundOf(image, parameter)) < qRed(parameterPixel) - 15, "the hovered token is stronger");
    QCOMPARE(backgroundOf(image, command), commandPixel);

    QTest::mouseMove(viewport, centreOf(hashtag));
    QCOMPARE(m_editor->hoveredRange(), std::optional(hashtag));
    QCOMPARE(viewport->cursor().shape(), Qt::PointingHandCursor);

    // Past the end of the line's last token, on the same line.
    QTest::mouseMove(viewport, centreOf(hashtag) + QPoint(int(m_editor->rectForRange(hashtag)->width()), 0));
    QCOMPARE(m_editor->hoveredRange(), std::nullopt);
    QCOMPARE(viewport->cursor().shape(), Qt::ArrowCursor);

    QTest::mouseMove(viewport, centreOf(command));
    QCOMPARE(m_editor->hoveredRange(), std::optional(command));
    // The leave event is sent by hand, as no simulated move takes the pointer out of the viewport.
    // Without its handling the last token would stay lit.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(viewport, &leave);
    QCOMPARE(m_editor->hoveredRange(), std::nullopt);
    // A fresh grab must match the resting colour exactly, so no trace of the hover tint remains.
    QCOMPARE(backgroundOf(m_host->grab().toImage(), command), commandPixel);
}

// Widgets, focus and fonts need a full QApplication, which this macro creates before the test
// object runs.
QTEST_MAIN(TestCustomTextEditor)
#include "tst_customtexteditor.moc"
