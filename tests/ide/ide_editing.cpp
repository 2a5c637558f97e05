// The editing tools as pure functions: key names and shortcut files, AutoCode snippets, the
// assembler's colouring; and the shipped shortcut.ini and autocode.ini.

#include "TestSupport.h"

#include "AssemblerLanguage.h"
#include "AutoCode.h"
#include "Shortcuts.h"
#include "TextFile.h"
#include "platform/EditorControl.h"
#include "platform/SourceLexer.h"

#include <QFile>
#include <QProcess>

// Lets QTest data columns hold vectors of StyledRun, which assemblerColouring_data needs.
Q_DECLARE_METATYPE(std::vector<StyledRun>)

namespace {

// Every command a shortcut may name.
const QStringList KnownCommands = {
    QStringLiteral("addcomment"),       QStringLiteral("removecomment"),     QStringLiteral("compilecurrent"),
    QStringLiteral("compileruncurrent"), QStringLiteral("compilerunfirst"),  QStringLiteral("closecurrent"),
    QStringLiteral("newfile"),          QStringLiteral("generatesinetable"), QStringLiteral("gotonexttab"),
    QStringLiteral("gotoprevtab"),      QStringLiteral("gotoline"),          QStringLiteral("help"),
    QStringLiteral("converttopetscii"), QStringLiteral("exit"),              QStringLiteral("save"),
    QStringLiteral("saveas"),           QStringLiteral("nexterror"),         QStringLiteral("preverror"),
    QStringLiteral("gotodefinition"),   QStringLiteral("goback"),
};

} // namespace

class EditingTest : public QObject {
    Q_OBJECT
private slots:
    void keyNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        // Letters map to the code of the upper-case character, so "a" gives 65 and the text "A".
        // Digits keep their character code, so "7" gives 55.
        QTest::newRow("lower-case letter") << "a" << 65 << "A";
        QTest::newRow("F alone is the letter") << "F" << 70 << "F";
        QTest::newRow("digit") << "7" << 55 << "7";
        // F-keys are 111 plus their number: F7 is 118, F24 is 135 and F0 is 111. "F" alone is the
        // letter, and "F100" gives code 0 and empty text, as an unknown name does.
        QTest::newRow("F7, blanks around") << " f7\t" << 118 << "F7";
        QTest::newRow("F24") << "F24" << 135 << "F24";
        QTest::newRow("F0 is numpad divide's code") << "F0" << 111 << "F0";
        QTest::newRow("three digits are no F key") << "F100" << 0 << "";
        // Numpad names match in any case and have texts of their own, such as "Numpad +".
        QTest::newRow("numpad add") << "NUMPAD_ADD" << 107 << "Numpad +";
        QTest::newRow("numpad mul, any case") << "numpad_mul" << 106 << "Numpad *";
        QTest::newRow("numpad enter") << "NUMPAD_ENTER" << 108 << "Numpad Enter";
        QTest::newRow("numpad 0") << "NUMPAD_0" << 96 << "Numpad 0";
        QTest::newRow("page down") << "PageDown" << 34 << "PageDown";
        QTest::newRow("backspace") << "BACKSPACE" << 8 << "Backspace";
        QTest::newRow("space") << "space" << 32 << "Space";
        QTest::newRow("unknown") << "HYPER" << 0 << "";
    }
    void keyNames() {
        QFETCH(QString, name);
        QFETCH(int, code);
        QFETCH(QString, text);
        const KeyName key = KeyCodeFromName(name);
        QCOMPARE(key.Code, code);
        QCOMPARE(key.Text, text);
    }

    void keyCombinations_data() {
        QTest::addColumn<QString>("specification");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("modifiers");
        // The modifier bits are Shift 1, Ctrl 2 and Alt 4, as the rows add up: Ctrl+Shift is 3 and
        // all three are 7. Blanks around "+", case and the order of the modifiers do not matter.
        QTest::newRow("blanks and case") << "ctrl + f7" << 118 << 2;
        QTest::newRow("two modifiers") << "CTRL+SHIFT+F7" << 118 << 3;
        QTest::newRow("all three") << "Alt+Shift+Ctrl+x" << 88 << 7;
        // A trailing "+" gives key code 0 but keeps the modifiers. An unknown modifier adds no
        // bit, yet the key after it still parses.
        QTest::newRow("ends in a plus") << "CTRL+" << 0 << 2;
        QTest::newRow("unknown modifier adds nothing") << "HYPER+F1" << 112 << 0;
        QTest::newRow("key alone") << "F5" << 116 << 0;
    }
    void keyCombinations() {
        QFETCH(QString, specification);
        QFETCH(int, code);
        QFETCH(int, modifiers);
        const KeyCombination keys = ParseKeyCombination(specification);
        QCOMPARE(keys.KeyCode, code);
        QCOMPARE(keys.Modifiers, modifiers);
    }

    void shortcutFile() {
        ShortcutTable table;
        // Of these eleven lines, four are dropped: the comment, the line without "=", the one with
        // no keys and the one with no command. That leaves seven bindings in file order:
        // CompileCurrent, compileruncurrent, Save, save, a, GotoLine and AddComment.
        table.LoadLines({
            QStringLiteral("; a comment line"),
            QStringLiteral("ctrl + f7 = CompileCurrent"),
            QStringLiteral("F5 = compileruncurrent ; build and run"),
            QStringLiteral("  CTRL+S\t=\tSave  "),
            QStringLiteral("F2 = save"),
            QStringLiteral("no equals sign here"),
            QStringLiteral(" = NoKeys"),
            QStringLiteral("F9 = "),
            QStringLiteral("F4 = a;b"),
            QStringLiteral("SHIFT+CTRL+ALT+NUMPAD_0 = GotoLine"),
            QStringLiteral("F5 = AddComment"),
        });
        QCOMPARE(table.Bindings().size(), size_t(7));
        // Commands keep their spelling from the file. In the F5 line the ";" starts a trailing
        // comment, and the blanks around the command are cut.
        QCOMPARE(table.Bindings()[0].Command, QStringLiteral("CompileCurrent"));
        QCOMPARE(table.Bindings()[0].Keys.KeyCode, 118);
        QCOMPARE(table.Bindings()[0].Keys.Modifiers, 2);
        QCOMPARE(table.Bindings()[4].Command, QStringLiteral("a")); // cut at the first ";"

        QCOMPARE(table.ShortcutText(QStringLiteral("CompileCurrent")), QStringLiteral("Ctrl+F7"));
        // Two bindings run together; command names match in any case.
        QCOMPARE(table.ShortcutText(QStringLiteral("SAVE")), QStringLiteral("Ctrl+SF2"));
        // ShortcutText writes modifiers as Shift, Ctrl, Alt, whatever order the file used. It
        // writes the numpad key as "Numpad0", without the blank its key name has.
        QCOMPARE(table.ShortcutText(QStringLiteral("GotoLine")), QStringLiteral("Shift+Ctrl+Alt+Numpad0"));
        // A command with no binding gives an empty string.
        QCOMPARE(table.ShortcutText(QStringLiteral("Exit")), QString());

        // Exactly the bound modifiers; every binding of a key, in file order.
        QCOMPARE(table.CommandsFor(118, 2), QStringList{QStringLiteral("CompileCurrent")});
        // The modifier mask must match exactly, so Ctrl+Shift+F7 and plain F7 find nothing.
        QCOMPARE(table.CommandsFor(118, 3), QStringList());
        QCOMPARE(table.CommandsFor(118, 0), QStringList());
        // The second F5 binding adds a command rather than replacing the first.
        QCOMPARE(table.CommandsFor(116, 0),
                 (QStringList{QStringLiteral("compileruncurrent"), QStringLiteral("AddComment")}));
    }

    void shortcutFileOnDisk() {
        QTemporaryDir dir;
        ShortcutTable table;
        // CR LF line ends are stripped, and "=" needs no blanks around it.
        table.Load(WriteFixture(dir.filePath(QStringLiteral("crlf.ini")), "F7 = CompileCurrent\r\nCTRL+S=Save\r\n"));
        QCOMPARE(table.Bindings().size(), size_t(2));
        QCOMPARE(table.Bindings()[0].Command, QStringLiteral("CompileCurrent"));
        QCOMPARE(table.ShortcutText(QStringLiteral("Save")), QStringLiteral("Ctrl+S"));
        // Loading a missing file leaves the table empty, dropping the two bindings loaded before.
        table.Load(dir.filePath(QStringLiteral("missing.ini")));
        QVERIFY(table.Bindings().empty());
    }

    void shippedShortcuts() {
        ShortcutTable table;
        // PROGRAM_FOLDER_PATH is joined to the file name as a string literal, so this reads the
        // shortcut.ini shipped beside the program.
        table.Load(QStringLiteral(PROGRAM_FOLDER_PATH "shortcut.ini"));
        QVERIFY(!table.Bindings().empty());
        for (const ShortcutTable::Binding &binding : table.Bindings()) {
            // Commands are compared lower-cased because the file may spell them in any case.
            QVERIFY2(KnownCommands.contains(binding.Command.toLower()), qPrintable(binding.Command));
            QVERIFY2(binding.Keys.KeyCode != 0, qPrintable(binding.Command));
        }
        // Every command that a menu caption or tool tip shows has a key.
        for (const char *command : {"Save", "CloseCurrent", "Exit", "ConvertToPETSCII", "GenerateSineTable",
                                    "CompileCurrent", "CompileRunCurrent", "AddComment", "RemoveComment"})
            QVERIFY2(!table.ShortcutText(QLatin1String(command)).isEmpty(), command);
        // Every command has a key, and no key runs two commands.
        QSet<QString> bound;
        // A key together with its modifier mask forms the pair that must not repeat.
        QSet<QPair<int, int>> keys;
        for (const ShortcutTable::Binding &binding : table.Bindings()) {
            bound.insert(binding.Command.toLower());
            QVERIFY2(!keys.contains({binding.Keys.KeyCode, binding.Keys.Modifiers}), qPrintable(binding.Command));
            keys.insert({binding.Keys.KeyCode, binding.Keys.Modifiers});
        }
        // newfile is the only known command allowed to have no key.
        for (const QString &command : KnownCommands)
            QVERIFY2(bound.contains(command) || command == QLatin1String("newfile"), qPrintable(command));
    }

    void trimBlanksAndTextLines() {
        // Only spaces and tabs are trimmed. CR and LF stay, as the next line shows.
        QCOMPARE(TrimBlanks(QStringLiteral(" \t a b\t ")), QStringLiteral("a b"));
        QCOMPARE(TrimBlanks(QStringLiteral("\r a\n")), QStringLiteral("\r a\n")); // only spaces and tabs
        QTemporaryDir dir;
        QStringList lines;
        // A leading byte-order mark is dropped, both CR LF and LF end lines, an empty line stays,
        // and a last line with no line end still counts.
        QVERIFY(ReadTextLines(WriteFixture(dir.filePath(QStringLiteral("t")), "\xEF\xBB\xBF" "a\r\n\r\nb\nc"), &lines));
        QCOMPARE(lines, (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b"), QStringLiteral("c")}));
        // An empty file reads successfully as no lines; only a missing file returns false.
        QVERIFY(ReadTextLines(WriteFixture(dir.filePath(QStringLiteral("e")), ""), &lines));
        QVERIFY(lines.isEmpty());
        QVERIFY(!ReadTextLines(dir.filePath(QStringLiteral("none")), &lines));
    }

    void autoCodeSnippets() {
        // Lines before the first header belong to no snippet, and headers are trimmed of blanks.
        // "[]" starts no snippet and the line after it is dropped, while a header with nothing
        // under it still makes an empty snippet. Loop, Clear screen and Empty remain.
        const std::vector<Snippet> snippets = ParseAutoCode({
            QStringLiteral("text before the first header"),
            QStringLiteral("[Loop]"),
            QStringLiteral("\tldx #0"),
            QStringLiteral("loop\tdex"),
            QStringLiteral("  [Clear screen]  "),
            QStringLiteral("\tlda #$93"),
            QString(),
            QString(),
            QStringLiteral("[]"),
            QStringLiteral("belongs to no snippet"),
            QStringLiteral("[Empty]"),
        });
        QCOMPARE(snippets.size(), size_t(3));
        QCOMPARE(snippets[0].Caption, QStringLiteral("Loop"));
        QCOMPARE(snippets[0].Lines, (QStringList{QStringLiteral("\tldx #0"), QStringLiteral("loop\tdex")}));
        QCOMPARE(snippets[1].Caption, QStringLiteral("Clear screen"));
        // The three lines are the lda and the two empty lines after it.
        QCOMPARE(snippets[1].Lines.size(), 3); // blank lines kept
        QCOMPARE(snippets[2].Caption, QStringLiteral("Empty"));
        QVERIFY(snippets[2].Lines.isEmpty());
        // Without any header, nothing is returned.
        QVERIFY(ParseAutoCode({QStringLiteral("no header"), QString()}).empty());
    }

    void snippetText_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("lineEnd");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("text");
        const QStringList loop{QStringLiteral("\tldx #0"), QStringLiteral("loop\tdex")};
        // Lines are joined with the document's line end, and no line end follows the last line. So
        // two empty last lines give "rts\n\n".
        QTest::newRow("no line end after the last line") << loop << "\n" << "" << "\tldx #0\nloop\tdex";
        QTest::newRow("CR LF document") << loop << "\r\n" << "" << "\tldx #0\r\nloop\tdex";
        // When the text left of the caret starts with a tab, one leading tab of the first snippet
        // line is dropped. Text that starts with blanks keeps it.
        QTest::newRow("after a tab the first tab goes") << loop << "\n" << "\t" << "ldx #0\nloop\tdex";
        QTest::newRow("after text that starts with a tab") << loop << "\n" << "\tlda #1 " << "ldx #0\nloop\tdex";
        QTest::newRow("after blanks it stays") << loop << "\n" << "  " << "\tldx #0\nloop\tdex";
        QTest::newRow("two blank lines at the end")
            << QStringList{QStringLiteral("rts"), QString(), QString()} << "\n" << "" << "rts\n\n";
    }
    void snippetText() {
        QFETCH(QStringList, lines);
        QFETCH(QString, lineEnd);
        QFETCH(QString, left);
        QFETCH(QString, text);
        QCOMPARE(SnippetText({QStringLiteral("s"), lines}, lineEnd, left), text);
    }

    void snippetInsertionIsOneUndoStep() {
        EditorControl editor;
        editor.SetText(QStringLiteral("\tnop\r\n\tSELECTED\r\n"));
        editor.SetSelection({1, 1, 1, 9}, false);
        InsertAutoCode(editor, {QStringLiteral("s"), {QStringLiteral("\tldx #0"), QStringLiteral("\tdex")}});
        QCOMPARE(editor.Text(), QStringLiteral("\tnop\r\n\tldx #0\r\n\tdex\r\n"));
        // One undo brings back the selected text, so replacing it and inserting the snippet form a
        // single undo step.
        editor.UndoLast();
        QCOMPARE(editor.Text(), QStringLiteral("\tnop\r\n\tSELECTED\r\n"));
    }

    // Every shipped snippet assembles on its own with the assembler beside the editor.
    void shippedSnippetsAssemble() {
        QStringList lines;
        QVERIFY(ReadTextLines(QStringLiteral(PROGRAM_FOLDER_PATH "autocode.ini"), &lines));
        const std::vector<Snippet> snippets = ParseAutoCode(lines);
        QVERIFY(snippets.size() >= 6);
        QTemporaryDir dir;
        for (const Snippet &snippet : snippets) {
            // Each snippet is written to the same file in turn, with a final line end, overwriting
            // the one before.
            const QString source = WriteFixture(dir.filePath(QStringLiteral("snippet.asm")),
                                                snippet.Lines.join(QLatin1Char('\n')).toUtf8() + '\n');
            QProcess qorv;
            qorv.setWorkingDirectory(dir.path());
            // The assembler runs in the temporary folder, so anything it writes stays there.
            qorv.start(QStringLiteral(PROGRAM_FOLDER_PATH "qorv"),
                       {QStringLiteral("snippet.asm"), QStringLiteral("-i"), QStringLiteral("-n")});
            // Each snippet gets ten seconds at most, so a hang fails the test instead of blocking
            // it.
            QVERIFY(qorv.waitForFinished(10000));
            const QString output = QString::fromUtf8(qorv.readAllStandardOutput());
            // The caption and the output go into the message, so a failure shows which snippet
            // broke.
            QVERIFY2(qorv.exitStatus() == QProcess::NormalExit && qorv.exitCode() == 0,
                     qPrintable(snippet.Caption + QLatin1Char('\n') + output));
            // A clean run prints the banner alone.
            QCOMPARE(output.count(QLatin1Char('\n')), 1);
        }
    }

    void assemblerLanguage() {
        const LanguageDefinition language = AssemblerLanguage();
        QVERIFY(language.CaseSensitive);
        // Each of the 56 keywords ends in a newline, so counting newlines counts keywords. They
        // are upper case and start with LDA, LDX.
        QCOMPARE(language.Keywords.count(QLatin1Char('\n')), 56);
        QVERIFY(language.Keywords.startsWith(QStringLiteral("LDA\nLDX\n")));
        QVERIFY(language.Keywords.endsWith(QStringLiteral("NOP\nBRK\n")));
        // Operators and scope closers are separated by newlines, and StringDelims holds the double
        // and the single quote.
        QCOMPARE(language.Operators.split(QLatin1Char('\n')).size(), 21);
        QCOMPARE(language.ScopeKeywords2.split(QLatin1Char('\n')),
                 (QStringList{QStringLiteral("}"), QStringLiteral("ENDM"), QStringLiteral("END STRUCT"),
                              QStringLiteral("ENDIF")}));
        QCOMPARE(language.StringDelims, QStringLiteral("\"\n'"));
        // DirectiveList ends each of its 32 names with "/".
        QCOMPARE(DirectiveList().count(QLatin1Char('/')), 32);
        QVERIFY(DirectiveList().startsWith(QStringLiteral("ALIGN/BSS/")));
        QVERIFY(DirectiveList().endsWith(QStringLiteral("STRUCT/TITLE/")));
    }

    void assemblerColouring_data() {
        QTest::addColumn<QString>("line");
        // Each run is a length in characters and a style, and the runs cover the line from left to
        // right.
        QTest::addColumn<std::vector<StyledRun>>("runs");
        // The tab is one text character and LDA is three keyword ones. The eight characters " lda
        // Lda" stay text because the language is case-sensitive.
        QTest::newRow("upper-case mnemonic only")
            << "\tLDA lda Lda" << std::vector<StyledRun>{{1, StyleText}, {3, StyleKeyword}, {8, StyleText}};
        QTest::newRow("mnemonic inside a word is text") << "LDAX" << std::vector<StyledRun>{{4, StyleText}};
        // ";done 'q'" is nine characters of comment, and the quote inside it starts no string.
        QTest::newRow("comment from any ;")
            << "x\tRTS;done 'q'" << std::vector<StyledRun>{{2, StyleText}, {3, StyleKeyword}, {9, StyleComment}};
        // Strings include their quotes. "\tDB " is 4 text, "\";\"" is 3 string, the comma is 1
        // text, then "'a;'" is 4 string.
        QTest::newRow("; inside a string is no comment")
            << "\tDB \";\",'a;'" << std::vector<StyledRun>{{4, StyleText}, {3, StyleString},
                                                           {1, StyleText}, {4, StyleString}};
        // Decimal, $, @, %, 0x and base#digits forms are each one number run; for example "16#FF"
        // is five characters.
        QTest::newRow("numbers in every base")
            << "12 $1f @17 %101 0x1F 16#FF"
            << std::vector<StyledRun>{{2, StyleNumber}, {1, StyleText}, {3, StyleNumber}, {1, StyleText},
                                      {3, StyleNumber}, {1, StyleText}, {4, StyleNumber}, {1, StyleText},
                                      {4, StyleNumber}, {1, StyleText}, {5, StyleNumber}};
        // Two-character operators win over their first character, so "<<" and ">=" are runs of
        // two. The digit between them is a number.
        QTest::newRow("operators, longest first")
            << "a<<2>=b!=c&&d" << std::vector<StyledRun>{{1, StyleText},   {2, StyleOperator}, {1, StyleNumber},
                                                         {2, StyleOperator}, {1, StyleText},   {2, StyleOperator},
                                                         {1, StyleText},   {2, StyleOperator}, {1, StyleText}};
        // "lo" is an operator in lower case, while "HI" in upper case is text, and "#" is plain
        // text.
        QTest::newRow("hi and lo are operators in lower case")
            << "#lo x HI" << std::vector<StyledRun>{{1, StyleText}, {2, StyleOperator}, {5, StyleText}};
        // MACRO is a scope keyword, yet it gets no colour.
        QTest::newRow("scope words are not coloured") << "MACRO" << std::vector<StyledRun>{{5, StyleText}};
    }
    void assemblerColouring() {
        QFETCH(QString, line);
        QFETCH(std::vector<StyledRun>, runs);
        QCOMPARE(TokenizeLine(line, AssemblerLanguage()), runs);
    }
};

IDE_TEST_MAIN(EditingTest)
#include "ide_editing.moc"
