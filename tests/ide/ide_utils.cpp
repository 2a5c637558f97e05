// Helpers without a main window: number reading, colours, waiting, tab widths, versioned names,
// the settings store, the file lock test, the tokenizer, comment and version stamp.

#include "TestSupport.h"

#include "CommentVersion.h"
#include "DocumentManager.h"
#include "modCompiler.h"
#include "modUtils.h"
#include "platform/EditorControl.h"
#include "platform/SettingsStore.h"
#include "platform/SourceLexer.h"

#include <Qsci/qsciscintilla.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

// These let QTest data columns and QFETCH carry the run lists and the selection ranges.
Q_DECLARE_METATYPE(std::vector<StyledRun>)
Q_DECLARE_METATYPE(Range)

class PaintCounter : public QWidget {
public:
    // Counts paint events; paintEvent draws nothing and only increments it.
    int Paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++Paints; }
};

class UtilsTest : public QObject {
    Q_OBJECT
private slots:
    // NumericValue reads a leading number. Blanks are skipped, reading stops at the first other
    // character, and text with no digit gives 0.
    void numericValue_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("word") << "abc" << 0.0;
        QTest::newRow("integer") << "12" << 12.0;
        QTest::newRow("stops at colon") << "12:5" << 12.0;
        QTest::newRow("blanks ignored") << " 1 2 x" << 12.0;
        QTest::newRow("fraction") << "9.75" << 9.75;
        QTest::newRow("negative") << "-3abc" << -3.0;
        QTest::newRow("sign only") << "-" << 0.0;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        // An 'e' without digits after it is dropped, leaving 7.
        QTest::newRow("dangling exponent") << "7e" << 7.0;
    }
    void numericValue() {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(NumericValue(text), value);
    }

    // NumericInt rounds half to even (10.5 → 10, 11.5 → 12, −2.5 → −2) and gives the int maximum
    // for values beyond it.
    void roundsHalfToEven_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("9.75") << "9.75" << 10;
        QTest::newRow("10.5") << "10.5" << 10;
        QTest::newRow("11.5") << "11.5" << 12;
        QTest::newRow("-2.5") << "-2.5" << -2;
        QTest::newRow("huge") << "1e30" << std::numeric_limits<int>::max();
    }
    void roundsHalfToEven() {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(NumericInt(text), value);
    }

    // Only the lower 24 bits are kept, in place: 255 stays 0x0000FF and 16711680 stays 0xFF0000.
    void colorFromSetting() {
        QCOMPARE(ColorFromSetting(255), 0x0000FF);
        QCOMPARE(ColorFromSetting(16711680), 0xFF0000);
        QCOMPARE(ColorFromSetting(0x123456), 0x123456);
        QCOMPARE(ColorFromSetting(22222222), 22222222 & 0xFFFFFF); // higher bits dropped
    }

    void waitMillisecondsKeepsPainting() {
        PaintCounter widget;
        widget.resize(50, 50);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        // The count is reset after exposure, so only the update asked for 100 ms into the wait
        // counts. A positive count shows WaitMilliseconds processes events while it waits, and the
        // clock shows it waits the full 500 ms.
        widget.Paints = 0;
        QTimer::singleShot(100, &widget, [&widget] { widget.update(); });
        QElapsedTimer clock;
        clock.start();
        WaitMilliseconds(500);
        QVERIFY(clock.elapsed() > 500);
        QVERIFY(widget.Paints > 0);
    }

    // Per the trailing comments, an intermediate width is rounded half to even and then cut down
    // to a multiple of 15 (2962 → 2955, 296 → 285). The one-tab row still ends at 3000 and the
    // forty-tab row at 900.
    void tabWidth_data() {
        QTest::addColumn<int>("inner");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("width");
        QTest::newRow("one tab, wide window") << 11880 << 1 << 3000;
        QTest::newRow("four tabs") << 11880 << 4 << 2955;   // 2962.5 -> 2962 -> 2955
        QTest::newRow("forty tabs") << 11880 << 40 << 900;  // 296 -> 285 -> 900
        QTest::newRow("half to even") << 1830 << 1 << 1800; // exactly 1800
        QTest::newRow("ten tabs") << 11880 << 10 << 1185;   // 1185 already a multiple of 15
    }
    void tabWidth() {
        QFETCH(int, inner);
        QFETCH(int, count);
        QFETCH(int, width);
        QCOMPARE(TabWidth(inner, count), width);
    }

    // A trailing _vN before .asm is replaced by the new number. It is matched in any letter case
    // and written back as lower-case "_v" and ".asm".
    void versionedFileName_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "/src/game.asm" << 4 << "/src/game_v4.asm";
        QTest::newRow("already versioned") << "/src/game_v4.asm" << 5 << "/src/game_v5.asm";
        QTest::newRow("letter case") << "/src/GAME_V12.ASM" << 13 << "/src/GAME_v13.asm";
        // Only the file name is examined, so "_v1" and ".asm" in folder names stay as they are.
        QTest::newRow("folder left intact") << "/a_v1/b.asm.d/game.asm" << 2 << "/a_v1/b.asm.d/game_v2.asm";
        // Any other extension stays part of the name, and ".asm" is appended after the version.
        QTest::newRow("other extension") << "/src/part.in" << 1 << "/src/part.in_v1.asm";
        QTest::newRow("no folder") << "game.asm" << 1 << "game_v1.asm";
    }
    void versionedFileName() {
        QFETCH(QString, path);
        QFETCH(int, number);
        QFETCH(QString, expected);
        QCOMPARE(VersionedFileName(path, number), expected);
    }

    void settingsLiveInTheUserConfigurationFolder() {
        // Options and Main keys go to Marlinde/Marlinde.ini in the user configuration folder, and
        // window settings go to Marlinde/marlinde.ini under [General].
        auto store = SettingsStore::OpenUserStore(QStringLiteral("marlinde"));
        QCOMPARE(store->ReadOption(QStringLiteral("MenuBar"), QStringLiteral("1")), QStringLiteral("1"));
        QCOMPARE(store->ReadSession(QStringLiteral("LastFile")), QString());
        store->WriteSetting(QStringLiteral("MenuBar"), QStringLiteral("0"), QStringLiteral("Options"));
        store->WriteSetting(QStringLiteral("game.asm"), QStringLiteral("12:5"), QStringLiteral("Main"));
        // A write with an empty key stores nothing, so only two keys are found below.
        store->WriteSetting(QString(), QStringLiteral("3:0"), QStringLiteral("Main"));
        store->WriteWindowSetting(QStringLiteral("frmEdit_state"), QStringLiteral("2"));

        const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        // The folder must lie under XDG_CONFIG_HOME, tying these files to the environment's
        // configuration folder.
        QVERIFY(folder.startsWith(QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"))));
        QSettings application(folder + QStringLiteral("/Marlinde/Marlinde.ini"), QSettings::IniFormat);
        QCOMPARE(application.value(QStringLiteral("Options/MenuBar")).toString(), QStringLiteral("0"));
        QCOMPARE(application.value(QStringLiteral("Main/game.asm")).toString(), QStringLiteral("12:5"));
        QCOMPARE(application.allKeys().size(), 2); // the empty key wrote nothing

        QFile window(folder + QStringLiteral("/Marlinde/marlinde.ini"));
        QVERIFY(window.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLatin1(window.readAll()).trimmed(), QStringLiteral("[General]\nfrmEdit_state=2"));

        // A second store sees what the first wrote: nothing is cached.
        auto again = SettingsStore::OpenUserStore(QStringLiteral("marlinde"));
        // ReadSession reads the Main group, where game.asm was written.
        QCOMPARE(again->ReadSession(QStringLiteral("game.asm")), QStringLiteral("12:5"));
        QCOMPARE(again->ReadWindowSetting(QStringLiteral("frmEdit_state"), QStringLiteral("-1")), QStringLiteral("2"));
    }

    void isFileLocked() {
        QTemporaryDir dir;
        const QString present = dir.filePath(QStringLiteral("RESULT.TXT"));
        QFile file(present);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        ScriptedPrompts prompts;
        // A file that opens is reported as not locked, without a prompt.
        QCOMPARE(IsFileLocked(present, prompts), false);
        QVERIFY(prompts.Log.isEmpty());

        // A missing file is also reported as not locked, but it shows one Warning prompt whose
        // text ends with the function name.
        QCOMPARE(IsFileLocked(dir.filePath(QStringLiteral("missing.txt")), prompts), false);
        QCOMPARE(prompts.Log.size(), 1);
        QCOMPARE(prompts.Log[0].Title, QStringLiteral("Error #2/Marlinde"));
        QVERIFY(prompts.Log[0].Text.endsWith(QStringLiteral("\r\nIsFileLocked")));
        QVERIFY(prompts.Log[0].MessageIcon == Prompts::Icon::Warning);
    }

    void tokenizer_data() {
        QTest::addColumn<QString>("line");
        // Each run is a length and a style, and together the runs cover the whole line; a blank
        // joins the text run beside it, so " lda" is one run of 4.
        QTest::addColumn<std::vector<StyledRun>>("runs");
        QTest::newRow("keyword is case-sensitive")
            << "LDA lda" << std::vector<StyledRun>{{3, StyleKeyword}, {4, StyleText}};
        QTest::newRow("comment to the end")
            << "\tRTS ; done \"x\""
            << std::vector<StyledRun>{{1, StyleText}, {3, StyleKeyword}, {1, StyleText}, {10, StyleComment}};
        // Both quote kinds delimit strings, and a ';' inside a string starts no comment.
        QTest::newRow("both quotes are strings")
            << "\"a;b\" 'c'" << std::vector<StyledRun>{{5, StyleString}, {1, StyleText}, {3, StyleString}};
        // '#' is plain text, "$0F" and "%101" are numbers, "<<" wins over "<" as the longer
        // operator, and the final 2 is a number.
        QTest::newRow("numbers and operators")
            << "#$0F+%101<<2" << std::vector<StyledRun>{{1, StyleText},   {3, StyleNumber},   {1, StyleOperator},
                                                        {4, StyleNumber}, {2, StyleOperator}, {1, StyleNumber}};
        // "hi" is an operator only as a whole word: in "hi(x)" it is, while "(x) high" stays one
        // text run of 8.
        QTest::newRow("word operators whole words only")
            << "hi(x) high" << std::vector<StyledRun>{{2, StyleOperator}, {8, StyleText}};
        QTest::newRow("unterminated string") << "'abc" << std::vector<StyledRun>{{4, StyleString}};
        // A digit inside a word and the colon after a label stay text.
        QTest::newRow("label is text") << "loop1:" << std::vector<StyledRun>{{6, StyleText}};
    }
    void tokenizer() {
        QFETCH(QString, line);
        QFETCH(std::vector<StyledRun>, runs);
        LanguageDefinition language;
        language.CaseSensitive = true;
        // The lists are separated by newlines; "<" and "<<" both appear so the longest match can
        // be seen.
        language.Keywords = QStringLiteral("LDA\nRTS\n");
        language.Operators = QStringLiteral("+\n-\n<\n<<\n>>\nhi\nlo");
        language.SingleLineComments = QStringLiteral(";");
        language.StringDelims = QStringLiteral("\"\n'");
        QCOMPARE(TokenizeLine(line, language), runs);
    }

    // A Range is start line, start column, end line, end column. Each covered line gets a ';' at
    // column 0, a selection ending at column 0 leaves that line out, and columns on changed lines
    // move one to the right.
    void commentBlock_data() {
        QTest::addColumn<Range>("selection");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<Range>("after");
        QTest::newRow("end at column 0 excluded")
            << Range{3, 1, 6, 0} << "l0\nl1\nl2\n;l3\n;l4\n;l5\nl6\n;l7" << Range{3, 2, 6, 0};
        QTest::newRow("caret inside a line")
            << Range{1, 1, 1, 1} << "l0\n;l1\nl2\nl3\nl4\nl5\nl6\n;l7" << Range{1, 2, 1, 2};
        // A bare caret at column 0 counts as an end at column 0, so no line is commented.
        QTest::newRow("caret at column 0")
            << Range{2, 0, 2, 0} << "l0\nl1\nl2\nl3\nl4\nl5\nl6\n;l7" << Range{2, 0, 2, 0};
        QTest::newRow("reversed selection")
            << Range{1, 2, 0, 0} << ";l0\n;l1\nl2\nl3\nl4\nl5\nl6\n;l7" << Range{0, 0, 1, 3};
        // A line already commented gets a second ';'.
        QTest::newRow("already commented")
            << Range{7, 1, 7, 1} << "l0\nl1\nl2\nl3\nl4\nl5\nl6\n;;l7" << Range{7, 2, 7, 2};
    }
    void commentBlock() {
        QFETCH(Range, selection);
        QFETCH(QString, expected);
        QFETCH(Range, after);
        EditorControl editor;
        editor.SetText(QStringLiteral("l0\nl1\nl2\nl3\nl4\nl5\nl6\n;l7"));
        editor.SetSelection(selection, false);
        CommentBlock(editor);
        QCOMPARE(editor.Text(), expected);
        // GetSelection(true) gives the range in text order; GetSelection(false), used after the
        // undo, keeps it as it was set, which the reversed row needs.
        const Range kept = editor.GetSelection(true);
        QCOMPARE((QList<int>{kept.StartLine, kept.StartColumn, kept.EndLine, kept.EndColumn}),
                 (QList<int>{after.StartLine, after.StartColumn, after.EndLine, after.EndColumn}));
        // The whole command is one undo step, which brings back the selection as it was.
        editor.UndoLast();
        QCOMPARE(editor.Text(), QStringLiteral("l0\nl1\nl2\nl3\nl4\nl5\nl6\n;l7"));
        // In a fresh editor, no undo left proves the command was a single step.
        QVERIFY(!editor.UndoAvailable());
        const Range undone = editor.GetSelection(false);
        QCOMPARE((QList<int>{undone.StartLine, undone.StartColumn, undone.EndLine, undone.EndColumn}),
                 (QList<int>{selection.StartLine, selection.StartColumn, selection.EndLine, selection.EndColumn}));
    }

    void uncommentBlock() {
        EditorControl editor;
        // One ';' is removed after any leading blanks on each line: "  ;; two" keeps one, and a
        // ';' after code is left alone.
        editor.SetText(QStringLiteral("\t;lda #1\n  ;; two\nlda #1 ; keep\n;x\n"));
        const Range all{0, 0, 4, 0};
        editor.SetSelection(all, false);
        UncommentBlock(editor);
        QCOMPARE(editor.Text(), QStringLiteral("\tlda #1\n  ; two\nlda #1 ; keep\nx\n"));
        const Range after = editor.GetSelection(true);
        QCOMPARE(after.StartLine, 0);
        QCOMPARE(after.EndLine, 4);
        editor.UndoLast();
        QCOMPARE(editor.Text(), QStringLiteral("\t;lda #1\n  ;; two\nlda #1 ; keep\n;x\n"));
        QVERIFY(!editor.UndoAvailable());
        // With nothing to remove it leaves no step of its own: Undo takes back the edit before.
        editor.InsertText(QStringLiteral("X"), {2, 0});
        editor.SetSelection({2, 0, 3, 0}, false);
        UncommentBlock(editor);
        editor.UndoLast();
        QCOMPARE(editor.Text(), QStringLiteral("\t;lda #1\n  ;; two\nlda #1 ; keep\n;x\n"));
    }

    void stampVersion_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first stamp") << "; demo\nrts" << 1 << "; demo; Version: 1\nrts";
        QTest::newRow("raised") << "; demo; Version: 1\nrts" << 2 << "; demo; Version: 2\nrts";
        QTest::newRow("nine to ten") << "; Version: 9" << 10 << "; Version: 10";
        QTest::newRow("empty document") << "" << 1 << "; Version: 1";
        QTest::newRow("not a number") << "x; Version: abc\r\ny" << 1 << "x; Version: 1\r\ny";
        QTest::newRow("first occurrence counts") << "; Version: 4; Version: 8" << 5 << "; Version: 5";
        QTest::newRow("one line with its line end") << "; demo\n" << 1 << "; demo; Version: 1\n";
        QTest::newRow("one line with CR LF") << "; Version: 2\r\n" << 3 << "; Version: 3\r\n";
        QTest::newRow("empty first line of two") << "\n" << 1 << "; Version: 1\n";
    }
    void stampVersion() {
        QFETCH(QString, text);
        QFETCH(int, number);
        QFETCH(QString, expected);
        EditorControl editor;
        editor.SetText(text);
        // StampVersion returns the number written. The edit is one undo step, and undoing it
        // clears the modified flag again.
        QCOMPARE(StampVersion(editor), number);
        QCOMPARE(editor.Text(), expected);
        QVERIFY(editor.ModifiedFlag());
        editor.UndoLast();
        QCOMPARE(editor.Text(), text);
        QVERIFY(!editor.UndoAvailable());
        QVERIFY(!editor.ModifiedFlag());
    }

    void stampVersionKeepsTheViewAndTheSelection() {
        EditorControl editor;
        QStringList lines{QStringLiteral("; game")};
        for (int i = 1; i < 300; ++i)
            lines << QStringLiteral("\tnop ; %1").arg(i);
        editor.SetText(lines.join(QLatin1Char('\n')));
        editor.resize(400, 200);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.SetSelection({250, 6, 250, 1}, true);
        auto *view = editor.findChild<QsciScintilla *>();
        const int top = view->firstVisibleLine();
        QVERIFY(top > 200);
        StampVersion(editor);
        QCOMPARE(editor.GetLineText(0), QStringLiteral("; game; Version: 1"));
        QCOMPARE(view->firstVisibleLine(), top);
        const Range kept = editor.GetSelection(false);
        QCOMPARE((QList<int>{kept.StartLine, kept.StartColumn, kept.EndLine, kept.EndColumn}),
                 (QList<int>{250, 6, 250, 1}));
    }
};

IDE_TEST_MAIN(UtilsTest)
#include "ide_utils.moc"
