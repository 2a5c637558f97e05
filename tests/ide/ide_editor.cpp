// The editor component as the rest of the editor sees it.

#include "TestSupport.h"

#include "platform/EditorControl.h"
#include "platform/SourceLexer.h"

#include <Qsci/qsciscintilla.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <csignal>
#include <sys/resource.h>

namespace {

// Writes the fixture bytes exactly as given, with no line-end or encoding change, for the load
// tests.
void WriteAll(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Keys go to the focus proxy, the widget that receives them when the control has focus. The
// control then sees them as if they came from a keyboard.
QWidget *KeyTarget(EditorControl &editor) { return editor.focusProxy(); }

} // namespace

class EditorTest : public QObject {
    Q_OBJECT
private:
    // One temporary folder serves the whole test object. Tests reuse file names in it, overwriting
    // earlier contents.
    QTemporaryDir m_dir;

private slots:
    void unchangedFilesSaveBackByteForByte_data() {
        QTest::addColumn<QByteArray>("bytes");
        // Each row is a byte pattern that a text conversion could alter: NUL, invalid UTF-8, a
        // lone CR, mixed line ends, a byte-order mark alone, or no bytes at all.
        QTest::newRow("NUL bytes") << QByteArray("lda #0\0\0rts\n", 12);
        QTest::newRow("invalid UTF-8") << QByteArray("; \xff\xfe\xe9 PETSCII \x93\n\xc3(\n");
        QTest::newRow("CR only") << QByteArray("a\rb\r\rc");
        QTest::newRow("CR LF") << QByteArray("lda #1\r\nsta $d020\r\n");
        QTest::newRow("mixed line ends") << QByteArray("a\r\nb\nc\rd");
        QTest::newRow("UTF-8") << QByteArray("; gr\xc3\xbc\xc3\x9f \xe2\x82\xac\n");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no final line end") << QByteArray("rts");
        QTest::newRow("UTF-8 byte-order mark") << QByteArray("\xef\xbb\xbf lda #1\r\n");
        QTest::newRow("byte-order mark alone") << QByteArray("\xef\xbb\xbf");
    }
    void unchangedFilesSaveBackByteForByte() {
        QFETCH(QByteArray, bytes);
        const QString source = m_dir.filePath(QStringLiteral("in.asm"));
        const QString target = m_dir.filePath(QStringLiteral("out.asm"));
        WriteAll(source, bytes);
        EditorControl editor;
        QString error;
        // A fresh load counts as unmodified, with nothing to undo, so loading is not an edit.
        QVERIFY(editor.LoadFromFile(source, &error));
        QVERIFY(!editor.ModifiedFlag());
        QVERIFY(!editor.UndoAvailable());
        QVERIFY(editor.SaveToFile(target, &error));
        // Saving unedited text writes back exactly the bytes read, whatever they were.
        QCOMPARE(ReadAll(target), bytes);
    }

    void bytesThatAreNotUtf8ShowOneCharacterEach() {
        const QString source = m_dir.filePath(QStringLiteral("latin.asm"));
        WriteAll(source, QByteArray("caf\xe9\r\nx"));
        EditorControl editor;
        QString error;
        QVERIFY(editor.LoadFromFile(source, &error));
        QCOMPARE(editor.LineCount(), 2);
        // The byte that is not valid UTF-8 becomes a single character, so the line is four
        // characters long.
        QCOMPARE(editor.GetLineText(0), QStringLiteral("caf\u00e9"));
        QCOMPARE(editor.GetLineLength(0), 4);
        // An edit keeps the other bytes and the file's line ends.
        editor.InsertLine(1, QStringLiteral("new"));
        QVERIFY(editor.SaveToFile(source, &error));
        // The saved file keeps that byte unchanged, and the new line gets the file's CR LF line
        // end.
        QCOMPARE(ReadAll(source), QByteArray("caf\xe9\r\nnew\r\nx"));
    }

    void byteOrderMarkStaysOutOfTheText() {
        const QString source = m_dir.filePath(QStringLiteral("bom.asm"));
        WriteAll(source, QByteArray("\xef\xbb\xbfstart\tlda #1\n\xef\xbb\xbf\n"));
        EditorControl editor;
        QString error;
        QVERIFY(editor.LoadFromFile(source, &error));
        QCOMPARE(editor.GetLineText(0), QStringLiteral("start\tlda #1"));
        // An edit at the start of line 0 lands after the mark, which is written back in front; a
        // mark further on is text and stays where it is.
        editor.InsertText(QStringLiteral(";"), {0, 0});
        QVERIFY(editor.SaveToFile(source, &error));
        QCOMPARE(ReadAll(source), QByteArray("\xef\xbb\xbf;start\tlda #1\n\xef\xbb\xbf\n"));
        // A text set afresh, like a new document, has no mark.
        editor.SetText(QStringLiteral("x"));
        QVERIFY(editor.SaveToFile(source, &error));
        // After SetText the save writes just "x", with no mark and no line end added.
        QCOMPARE(ReadAll(source), QByteArray("x"));
    }

    void unreadableFilesAreReported() {
        EditorControl editor;
        editor.SetText(QStringLiteral("kept"));
        QString error;
        // Loading a folder fails with an error that mentions it is a folder.
        QVERIFY(!editor.LoadFromFile(m_dir.path(), &error));
        QVERIFY(error.contains(QStringLiteral("folder")));
        QVERIFY(!editor.LoadFromFile(m_dir.filePath(QStringLiteral("missing.asm")), &error));
        // Both failed loads leave the earlier text in place.
        QCOMPARE(editor.Text(), QStringLiteral("kept"));
    }

    void failedSaveIsReportedAndStaysModified() {
        EditorControl editor;
        editor.SetText(QStringLiteral("x"));
        editor.SetSelectedText(QStringLiteral("y"));
        QVERIFY(editor.ModifiedFlag());
        QString error;
        // The path runs through folders that do not exist, so the save cannot open its file.
        QVERIFY(!editor.SaveToFile(m_dir.filePath(QStringLiteral("no/such/folder/a.asm")), &error));
        QVERIFY(!error.isEmpty());
        // The flag stays set after a failed save, so the document still counts as unsaved.
        QVERIFY(editor.ModifiedFlag());
    }

    void saveThatRunsOutOfSpaceLeavesTheOldFile() {
        // A file size limit stands in for a full disk.
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("game.asm"));
        WriteAll(target, "original\n");
        EditorControl editor;
        // 64 KiB of text is well above the 4096-byte limit set below.
        editor.SetText(QString(64 * 1024, QLatin1Char('x')));
        rlimit old{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit small = old;
        small.rlim_cur = 4096;
        // Going over the file size limit raises SIGXFSZ, which ends the process by default.
        // Ignoring it makes the write fail with an error instead.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        QString error;
        const bool saved = editor.SaveToFile(target, &error);
        // The limit and the handler are restored before any check. A failing check returns at once
        // and would otherwise leave them in place for later tests.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(!saved);
        QVERIFY(!error.isEmpty());
        // The old contents survive intact. The folder listing, hidden files included, shows
        // nothing left over from the failed save.
        QCOMPARE(ReadAll(target), QByteArray("original\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("game.asm")});
    }

    void modifiedFlagAndItsNotification() {
        EditorControl editor;
        editor.SetText(QStringLiteral("abc"));
        QVERIFY(!editor.ModifiedFlag());
        QSignalSpy modified(&editor, &EditorControl::ModifiedChanged);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // One keystroke sets the flag and emits ModifiedChanged once, with the editor as its
        // argument.
        QTest::keyClicks(KeyTarget(editor), QStringLiteral("x"));
        QVERIFY(editor.ModifiedFlag());
        QCOMPARE(modified.count(), 1);
        QCOMPARE(modified.at(0).at(0).value<EditorControl *>(), &editor);
        QString error;
        // A successful save clears the flag and emits the signal again, for two in all.
        QVERIFY(editor.SaveToFile(m_dir.filePath(QStringLiteral("m.asm")), &error));
        QVERIFY(!editor.ModifiedFlag());
        QCOMPARE(modified.count(), 2);
        // Setting the text starts afresh, so that the next edit is noticed again.
        editor.SetText(QString());
        QCOMPARE(editor.Text(), QString());
        QVERIFY(!editor.ModifiedFlag());
        QTest::keyClicks(KeyTarget(editor), QStringLiteral("y"));
        QVERIFY(editor.ModifiedFlag());
    }

    void undo() {
        EditorControl editor;
        editor.SetText(QStringLiteral("abc"));
        QVERIFY(!editor.UndoAvailable());
        editor.UndoLast(); // nothing to undo: no effect
        QCOMPARE(editor.Text(), QStringLiteral("abc"));
        // Position {0, 1} puts the X after the "a".
        editor.InsertText(QStringLiteral("X"), {0, 1});
        QVERIFY(editor.UndoAvailable());
        editor.UndoLast();
        QCOMPARE(editor.Text(), QStringLiteral("abc"));
    }

    // Without a screen reader the core keeps text changes from its accessibility layer, which counts
    // every character before each one; a reader starting up gets the text, its changes and the caret
    // in characters from then on, and editors opened while it runs get them from the start.
    void screenReaderGetsTheEditorWhenItStarts() {
        struct ReaderStops {
            // The guard switches accessibility off at scope exit, even when a failed check returns
            // early, so later tests start without it.
            ~ReaderStops() { QAccessible::setActive(false); }
        } stops;
        EditorControl editor;
        editor.SetText(QStringLiteral("\u00e9t\u00e9\n")); // 4 characters, 6 bytes
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        auto *sci = editor.findChild<QsciScintilla *>();
        QSignalSpy changes(sci, &QsciScintilla::textChanged);
        const auto typeAtEnd = [&](const QString &keys) {
            editor.SetSelection({9, 99, 9, 99}, true);
            QTest::keyClicks(KeyTarget(editor), keys);
            editor.repaint();
        };

        typeAtEnd(QStringLiteral("a"));
        // With accessibility off, no textChanged reaches the spy and the control offers no text
        // interface.
        QCOMPARE(changes.count(), 0);
        QVERIFY(!QAccessible::queryAccessibleInterface(sci)->textInterface());

        QAccessible::setActive(true);
        typeAtEnd(QStringLiteral("b"));
        // Once accessibility is active, each typed character emits textChanged and the interface
        // exists.
        QCOMPARE(changes.count(), 1);
        QAccessibleTextInterface *reader = QAccessible::queryAccessibleInterface(sci)->textInterface();
        QVERIFY(reader);
        // Counts are in characters: four in the start text plus "a" and "b" make 6, while the text
        // holds 8 bytes. The caret is also at character 6.
        QCOMPARE(reader->characterCount(), 6);
        QCOMPARE(reader->text(0, 6), QStringLiteral("\u00e9t\u00e9\nab"));
        QCOMPARE(reader->cursorPosition(), 6);
        editor.UndoLast();
        // Undo reports its changes too, and afterwards the reader's text matches the editor's.
        // Only the missing "b" is checked, because whether undo also removed "a" is left open.
        QVERIFY(changes.count() > 1);
        const int reported = changes.count();
        const QString undone = editor.Text();
        QVERIFY(!undone.endsWith(QLatin1Char('b')));
        QCOMPARE(reader->text(0, reader->characterCount()), undone);
        {
            // An editor created while accessibility is active has a text interface at once,
            // holding its text.
            EditorControl opened;
            opened.SetText(QStringLiteral("x"));
            QAccessibleTextInterface *text =
                QAccessible::queryAccessibleInterface(opened.findChild<QsciScintilla *>())->textInterface();
            QVERIFY(text);
            QCOMPARE(text->text(0, 1), QStringLiteral("x"));
        }

        QAccessible::setActive(false);
        typeAtEnd(QStringLiteral("c"));
        // Turning accessibility off stops the signals and removes the interface again, but typing
        // still edits the text.
        QCOMPARE(changes.count(), reported);
        QVERIFY(!QAccessible::queryAccessibleInterface(sci)->textInterface());
        QCOMPARE(editor.Text(), undone + QLatin1Char('c'));
        QVERIFY(editor.ModifiedFlag());
        // Undoing everything returns to the start text and clears the flag. So edits made with and
        // without a reader share one undo history.
        while (editor.UndoAvailable())
            editor.UndoLast();
        QCOMPARE(editor.Text(), QStringLiteral("\u00e9t\u00e9\n"));
        QVERIFY(!editor.ModifiedFlag());
    }

    void selections() {
        EditorControl editor;
        editor.SetText(QStringLiteral("first\nsecond line\nthird"));
        // The start may come after the end; GetSelection(true) gives the selection back ordered,
        // start first.
        editor.SetSelection({1, 6, 0, 2}, false);
        Range range = editor.GetSelection(true);
        QCOMPARE((QList<int>{range.StartLine, range.StartColumn, range.EndLine, range.EndColumn}),
                 (QList<int>{0, 2, 1, 6}));
        QCOMPARE(editor.SelectedText(), QStringLiteral("rst\nsecond"));
        editor.SetSelectedText(QStringLiteral("-"));
        // Replacing "rst\nsecond" with "-" joins the first two lines.
        QCOMPARE(editor.Text(), QStringLiteral("fi- line\nthird"));

        // Positions beyond a line or the text are held to its end.
        editor.SetSelection({7, 99, 7, 99}, true);
        range = editor.GetSelection(true);
        QCOMPARE((QList<int>{range.StartLine, range.StartColumn}), (QList<int>{1, 5}));

        editor.SelectLine(0, true);
        QCOMPARE(editor.SelectedText(), QStringLiteral("fi- line"));
        editor.DeleteSelection();
        QCOMPARE(editor.Text(), QStringLiteral("\nthird"));
        editor.InsertText(QStringLiteral("ok"), {1, 2});
        // Column 2 of "third" falls after "th".
        QCOMPARE(editor.Text(), QStringLiteral("\nthokird"));
    }

    void insertAndDeleteLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<int>("inserted");
        QTest::addColumn<QString>("expected");
        // Each row deletes one line and then inserts "X" at the given index. An index of -1
        // deletes nothing, and an index past the end appends.
        QTest::newRow("middle") << "a\nb\nc" << 1 << 1 << "a\nX\nc";
        QTest::newRow("first") << "a\nb" << 0 << 0 << "X\nb";
        QTest::newRow("last") << "a\nb" << 1 << 1 << "a\nX";
        QTest::newRow("only line") << "a" << 0 << 0 << "X";
        // The inserted line takes the document's CR LF line end.
        QTest::newRow("CR LF kept") << "a\r\nb\r\n" << 0 << 0 << "X\r\nb\r\n";
        QTest::newRow("append past the end") << "a\nb" << -1 << 5 << "a\nb\nX";
        // Inserting into empty text adds no line end.
        QTest::newRow("into empty") << "" << -1 << 0 << "X";
    }
    void insertAndDeleteLines() {
        QFETCH(QString, text);
        QFETCH(int, deleted);
        QFETCH(int, inserted);
        QFETCH(QString, expected);
        EditorControl editor;
        editor.SetText(text);
        editor.DeleteLine(deleted);
        editor.InsertLine(inserted, QStringLiteral("X"));
        QCOMPARE(editor.Text(), expected);
    }

    void keyNotification_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("shift");
        // The codes and modifier bits match those ParseKeyCombination gives: F7 is 118 and Ctrl is
        // 2.
        QTest::newRow("F1") << int(Qt::Key_F1) << 0 << 112 << 0;
        QTest::newRow("Ctrl+F7") << int(Qt::Key_F7) << int(Qt::ControlModifier) << 118 << 2;
        QTest::newRow("Ctrl+Shift+F7") << int(Qt::Key_F7) << int(Qt::ControlModifier | Qt::ShiftModifier) << 118 << 3;
        QTest::newRow("letter") << int(Qt::Key_A) << 0 << 65 << 0;
        QTest::newRow("Alt+Backspace") << int(Qt::Key_Backspace) << int(Qt::AltModifier) << 8 << 4;
        // With the keypad modifier, keys get their numpad codes, and the keypad flag adds no
        // modifier bit.
        QTest::newRow("numpad 0") << int(Qt::Key_0) << int(Qt::KeypadModifier) << 96 << 0;
        QTest::newRow("numpad plus") << int(Qt::Key_Plus) << int(Qt::KeypadModifier) << 107 << 0;
        QTest::newRow("numpad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 108 << 0;
        QTest::newRow("F24") << int(Qt::Key_F24) << 0 << 135 << 0;
        QTest::newRow("page down") << int(Qt::Key_PageDown) << 0 << 34 << 0;
        // Back tab arrives as Tab, code 9, with the Shift bit. A shifted "!" arrives as its digit
        // key, 49, with Shift.
        QTest::newRow("back tab is Shift+Tab") << int(Qt::Key_Backtab) << 0 << 9 << 1;
        QTest::newRow("shifted digit") << int(Qt::Key_Exclam) << int(Qt::ShiftModifier) << 49 << 1;
    }
    void keyNotification() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, code);
        QFETCH(int, shift);
        EditorControl editor;
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QSignalSpy keys(&editor, &EditorControl::KeyDown);
        QTest::keyClick(KeyTarget(editor), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // The modifier keys are notified as they go down, then the key itself.
        QVERIFY(!keys.isEmpty());
        // Only the last signal is the key itself; the earlier ones are the modifier keys.
        QCOMPARE(keys.last().at(0).value<EditorControl *>(), &editor);
        QCOMPARE(keys.last().at(1).toInt(), code);
        QCOMPARE(keys.last().at(2).toInt(), shift);
    }

    void keysGoOnToTheEditor() {
        EditorControl editor;
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QSignalSpy keys(&editor, &EditorControl::KeyDown);
        QTest::keyClicks(KeyTarget(editor), QStringLiteral("lda"));
        // There is one KeyDown per letter and the letters still reach the text, so the
        // notification does not swallow keys.
        QCOMPARE(keys.count(), 3);
        QCOMPARE(editor.Text(), QStringLiteral("lda"));
    }

    void clipboardCommands() {
        EditorControl editor;
        editor.SetText(QStringLiteral("one two"));
        editor.SetSelection({0, 0, 0, 3}, false);
        // Each command acts on the current selection. Pasting at the empty selection at 0,0
        // inserts before "one".
        editor.EditorCommand(CmdCopy);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("one"));
        editor.SetSelection({0, 4, 0, 7}, false);
        editor.EditorCommand(CmdCut);
        QCOMPARE(editor.Text(), QStringLiteral("one "));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("two"));
        editor.SetSelection({0, 0, 0, 0}, false);
        editor.EditorCommand(CmdPaste);
        QCOMPARE(editor.Text(), QStringLiteral("twoone "));
    }

    void findAndReplaceDialog() {
        QWidget window;
        // The editor lives inside a window, and the find dialog is then looked up among that
        // window's children.
        auto *editor = new EditorControl(&window);
        window.show();
        editor->SetText(QStringLiteral("lda x\nsta x\nLDA y\nlda z"));
        // Find Next before any search opens the dialog.
        editor->EditorCommand(CmdFindNext);
        auto *dialog = window.findChild<QDialog *>();
        QVERIFY(dialog && dialog->isVisible());
        // Both the search and the replace field exist, but the replace field is hidden until
        // Replace opens the dialog.
        const auto fields = dialog->findChildren<QLineEdit *>();
        QCOMPARE(fields.size(), 2);
        QVERIFY(!fields[1]->isVisible()); // the replace field belongs to Replace only
        fields[0]->setText(QStringLiteral("lda"));
        editor->SetSelection({1, 0, 1, 0}, false);
        editor->EditorCommand(CmdFindNext); // case-insensitive by default: LDA on line 2
        QCOMPARE(editor->GetSelection(true).StartLine, 2);
        editor->EditorCommand(CmdFindNext);
        QCOMPARE(editor->GetSelection(true).StartLine, 3);
        editor->EditorCommand(CmdFindPrevious);
        QCOMPARE(editor->GetSelection(true).StartLine, 2);

        editor->EditorCommand(CmdReplace);
        QVERIFY(fields[1]->isVisible());
        fields[0]->setText(QStringLiteral("x"));
        fields[1]->setText(QStringLiteral("xx"));
        QPushButton *replaceAll = nullptr;
        // The buttons are found by their caption.
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            if (button->text() == QLatin1String("Replace All"))
                replaceAll = button;
        QVERIFY(replaceAll);
        replaceAll->click();
        // Replace All changes every "x" in the text, here one on each of the first two lines.
        QCOMPARE(editor->Text(), QStringLiteral("lda xx\nsta xx\nLDA y\nlda z"));
    }

    void colorsAndFontsPerInstance() {
        EditorControl first, second;
        // Colours are kept per instance, so the second editor keeps its own.
        first.SetColor(ClrClassKeyword, 0x800000);
        first.SetColor(ClrClassCommentBk, 0x00FF00);
        QCOMPARE(first.GetColor(ClrClassKeyword), 0x800000);
        QCOMPARE(first.GetColor(ClrClassCommentBk), 0x00FF00);
        QVERIFY(second.GetColor(ClrClassKeyword) != 0x800000);

        // Font changes likewise stay with the first editor. Size holds a floating value, hence the
        // 10.0.
        EditorFont font = first.Font();
        QCOMPARE(font.Name, QStringLiteral("FixedSys"));
        font.Name = QStringLiteral("Courier New");
        font.Size = 10;
        font.Bold = true;
        font.Underline = true;
        first.SetFont(font);
        QCOMPARE(first.Font().Name, QStringLiteral("Courier New"));
        QCOMPARE(first.Font().Size, 10.0);
        QVERIFY(first.Font().Bold && first.Font().Underline);
        QVERIFY(!second.Font().Bold);
    }

    void registeredLanguageColoursTheText() {
        LanguageDefinition language;
        language.CaseSensitive = true;
        language.Keywords = QStringLiteral("LDA");
        language.SingleLineComments = QStringLiteral(";");
        // RegisterLanguage is a static call, so an editor created afterwards can choose the
        // language by this name.
        EditorControl::RegisterLanguage(QStringLiteral("Test Assembler"), language);
        EditorControl editor;
        editor.SetLanguage(QStringLiteral("Test Assembler"));
        QCOMPARE(editor.Language(), QStringLiteral("Test Assembler"));
        editor.SetText(QStringLiteral("LDA lda ;c"));
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        auto *sci = editor.findChild<QsciScintilla *>();
        // Styles may appear only after the editor has painted, so QTRY_COMPARE retries. Byte 4
        // starts "lda", which the case-sensitive language leaves as text, and byte 9 is the "c"
        // inside the comment.
        QTRY_COMPARE(sci->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, 0L), long(StyleKeyword));
        QCOMPARE(sci->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, 4L), long(StyleText));
        QCOMPARE(sci->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, 9L), long(StyleComment));
    }

    // Styles are per byte: characters of several bytes and every kind of line end keep them in step.
    void colouringAcrossEncodingsAndLineEnds() {
        LanguageDefinition language;
        language.CaseSensitive = true;
        language.Keywords = QStringLiteral("LDA");
        language.SingleLineComments = QStringLiteral(";");
        language.StringDelims = QStringLiteral("\"");
        EditorControl::RegisterLanguage(QStringLiteral("Byte Test"), language);
        EditorControl editor;
        editor.SetLanguage(QStringLiteral("Byte Test"));
        // Each é takes two bytes, and the text mixes CR LF, CR and LF line ends, so byte positions
        // drift away from character positions after byte 1.
        editor.SetText(QStringLiteral("\"\u00e9\" LDA ;c\r\nLDA;\rLDA ;\u00e9\nLDA"));
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        auto *sci = editor.findChild<QsciScintilla *>();
        // These positions are byte offsets. 3 is the closing quote after the two-byte é, and 11
        // and 12 are the CR LF, which stay text. 17 is the lone CR, 24 the second byte of the é
        // inside the comment, and 28 the last byte.
        const std::pair<long, int> expected[] = {
            {0, StyleString},   {3, StyleString},   {4, StyleText},     {5, StyleKeyword},  {7, StyleKeyword},
            {9, StyleComment},  {10, StyleComment}, {11, StyleText},    {12, StyleText},    {13, StyleKeyword},
            {16, StyleComment}, {17, StyleText},    {18, StyleKeyword}, {22, StyleComment}, {24, StyleComment},
            {25, StyleText},    {26, StyleKeyword}, {28, StyleKeyword},
        };
        // Waits until styling has reached the last byte before checking each position.
        QTRY_COMPARE(sci->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, 28L), long(StyleKeyword));
        for (const auto &[position, style] : expected)
            QCOMPARE(sci->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, position), long(style));
    }
};

IDE_TEST_MAIN(EditorTest)
#include "ide_editor.moc"
