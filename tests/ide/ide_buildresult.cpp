// Reading captured assembler output, and the build script's text, without a window. The qorv and
// DASM texts below are what the real programs printed for the sources named in each row.

#include "TestSupport.h"

#include "BuildResult.h"
#include "BuildScript.h"

#include <QProcess>

namespace {

// Every qorv row starts from this banner line, and what follows it is read for diagnostics; the
// row at 255 shows that lines printed ahead of the banner are tolerated.
const QString Banner = QStringLiteral("QORV Assembler for R6502 [1.40].  (c) the qorv project\n");

// DASM's report around its verdict, as it prints it for a one-segment program.
QString DasmPass(int pass) {
    // The pass number fills %1. The header "\nSTART OF PASS: 1\n" is 18 characters, which is why
    // the missing-include row takes mid(18) to keep only the segment table after its own header
    // and warning.
    return QStringLiteral("\nSTART OF PASS: %1\n\n"
                          "----------------------------------------------------------------------\n"
                          "SEGMENT NAME                 INIT PC  INIT RPC FINAL PC FINAL RPC\n"
                          "INITIAL CODE SEGMENT         1000                            1000                           \n"
                          "----------------------------------------------------------------------\n")
        .arg(pass);
}

} // namespace


// Tests the reading and script-writing functions directly, with no window or process of the IDE,
// so every case is plain text in and values out.
class BuildResultTest : public QObject {
    Q_OBJECT
private slots:
    // Column choice picks the assembler's reader (0 qorv, 1 DASM, 2 TASM, as the row names show).
    // Each expected diagnostic is written as "message|file|line": a bare diagnostic with no place
    // has an empty file and line -1.
    void readsTheVerdictAndEveryDiagnostic_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("success");
        // Message, file and line of each diagnostic, in order.
        QTest::addColumn<QStringList>("diagnostics");
        // A short local copy keeps the many rows that append to the banner readable.
        const QString q = Banner;
        // The lambda only shortens QTest::newRow so each row fits the chained << style.
        auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };

        row("qorv clean") << 0 << q << true << QStringList();
        // The same clean output with CR LF line ends must still read as success with no
        // diagnostics.
        row("qorv clean, CR LF") << 0 << QString(q).replace(QLatin1String("\n"), QLatin1String("\r\n")) << true
                                 << QStringList();
        row("qorv lines before the banner") << 0 << QStringLiteral("Code page 1252,\ntry this\n") + q << true
                                            << QStringList();
        // The error after the banner is still found when other lines came first, and it is listed
        // bare because it names no file.
        row("qorv lines before the banner, then an error")
            << 0 << QStringLiteral("Code page 1252,\ntry this\n") + q + QStringLiteral("QV65 : If without endif.\n")
            << false << QStringList{QStringLiteral("QV65 : If without endif.||-1")};
        row("qorv error in the main file")
            << 0
            << q + QStringLiteral("3:        lda #$1234\n\"err.asm\",3 : Value not within allowed range.\n"
                                  "4 lines read, 1 error in pass 1.\n")
            << false << QStringList{QStringLiteral("\"err.asm\",3 : Value not within allowed range.|err.asm|2")};
        row("qorv error in an include file")
            << 0
            << q + QStringLiteral("3:        bogus 1\n\"inc/part.in\",3 : Invalid mnemonic.\n"
                                  "6 lines read, 1 error in pass 1.\n")
            << false << QStringList{QStringLiteral("\"inc/part.in\",3 : Invalid mnemonic.|inc/part.in|2")};
        row("qorv error in a macro body")
            << 0
            << q + QStringLiteral("1:        lda #$1234\n\"mac.asm\",5 (m) : Value not within allowed range.\n"
                                  "5 lines read, 1 error in pass 1.\n")
            << false << QStringList{QStringLiteral("\"mac.asm\",5 (m) : Value not within allowed range.|mac.asm|4")};
        row("qorv undefined labels, all of them")
            << 0
            << q + QStringLiteral("File undef2.asm, Line 3 : Undefined label elsewhere\n"
                                  "File undef2.asm, Line 2 : Undefined label nowhere\n"
                                  "3 lines read, 2 errors in pass 1.\n")
            << false
            << QStringList{QStringLiteral("File undef2.asm, Line 3 : Undefined label elsewhere|undef2.asm|2"),
                           QStringLiteral("File undef2.asm, Line 2 : Undefined label nowhere|undef2.asm|1")};
        // Only the bare message is listed; the summary after it adds no second entry.
        row("qorv bare form is not followed by the summary")
            << 0 << q + QStringLiteral("QV65 : If without endif.\n3 lines read, 1 error in pass 1.\n") << false
            << QStringList{QStringLiteral("QV65 : If without endif.||-1")};
        // The file name is taken whole between the double quotes, so its comma and single quotes
        // stay part of it.
        row("qorv file name with a comma and quotes")
            << 0
            << q + QStringLiteral("2:        lda #$1234\n\"a,b 'q'.in\",2 : Value not within allowed range.\n"
                                  "4 lines read, 1 error in pass 1.\n")
            << false << QStringList{QStringLiteral("\"a,b 'q'.in\",2 : Value not within allowed range.|a,b 'q'.in|1")};
        // An echo that begins with digits and a colon, "7:12 lda", must not be mistaken for a
        // diagnostic.
        row("qorv echo of a line in error that begins with digits")
            << 0 << q + QStringLiteral("7:12 lda\n\"x.asm\",7 : Syntax error.\n") << false
            << QStringList{QStringLiteral("\"x.asm\",7 : Syntax error.|x.asm|6")};
        // A pass-2 summary with no "lines read" part still follows the two errors without being
        // listed.
        row("qorv two errors in pass 2")
            << 0
            << q + QStringLiteral("4:        bne far\n\"b.asm\",4 : Label unreachable by short branch.\n"
                                  "9:        bne far\n\"b.asm\",9 : Label unreachable by short branch.\n"
                                  "2 errors in pass 2.\n")
            << false
            << QStringList{QStringLiteral("\"b.asm\",4 : Label unreachable by short branch.|b.asm|3"),
                           QStringLiteral("\"b.asm\",9 : Label unreachable by short branch.|b.asm|8")};
        // With no other diagnostic, the summary itself is listed bare and the build fails.
        row("qorv a summary alone still fails") << 0 << q + QStringLiteral("1 error in pass 2.\n") << false
                                                << QStringList{QStringLiteral("1 error in pass 2.||-1")};
        // Any unrecognised line after the banner counts as a failure and is listed as a bare
        // message.
        row("qorv driver message") << 0 << q + QStringLiteral("Can't create output file game.bin.\n") << false
                                   << QStringList{QStringLiteral("Can't create output file game.bin.||-1")};

        row("dasm clean") << 1
                          << DasmPass(1) + QStringLiteral("0 references to unknown symbols.\n"
                                                          "0 events requiring another assembler pass.\n\n\n"
                                                          "Complete. (0)\n")
                          << true << QStringList();
        // A DASM warning about a missing include neither fails the build nor is listed.
        row("dasm missing include is only a warning")
            << 1
            << QStringLiteral("\nSTART OF PASS: 1\nWarning: Unable to open 'missing.i'\n") +
                   DasmPass(1).mid(18) + QStringLiteral("\n\nComplete. (0)\n")
            << true << QStringList();
        row("dasm error, then its fatal verdict")
            << 1
            << DasmPass(1) + QStringLiteral(" - Expression in mnemonic not resolved.\n") + DasmPass(2) +
                   QStringLiteral("--- Unresolved Symbol List\nnowhere                  0000 ????         (R )\n"
                                  "--- 1 Unresolved Symbol \n\n\n"
                                  "bad.s (4): error: Unknown Mnemonic 'bogus'.\n\n"
                                  "Fatal assembly error: Source is not resolvable.\n")
            << false
            << QStringList{QStringLiteral("bad.s (4): error: Unknown Mnemonic 'bogus'.|bad.s|3"),
                           QStringLiteral("Fatal assembly error: Source is not resolvable.||-1")};
        // An include path before the parenthesised line is kept as the file; "Complete. (5)" is
        // not listed, while the aborting message is, bare.
        row("dasm error in an include file")
            << 1
            << DasmPass(1) + QStringLiteral("\ninc/d.i (2): error: Unknown Mnemonic 'foo'.\n\n"
                                            "Unrecoverable error(s) in pass, aborting assembly!\nComplete. (5)\n")
            << false
            << QStringList{QStringLiteral("inc/d.i (2): error: Unknown Mnemonic 'foo'.|inc/d.i|1"),
                           QStringLiteral("Unrecoverable error(s) in pass, aborting assembly!||-1")};
        // For DASM, empty output is a success with no diagnostics, and the test below checks it
        // raises no read fault either.
        row("dasm empty output names no failure") << 1 << QString() << true << QStringList();

        row("tasm clean") << 2 << QStringLiteral("TASM 6502\nNumber of errors = 0\n") << true << QStringList();
        // A single line without TASM's error count fails and is listed bare.
        row("tasm one line fails") << 2 << QStringLiteral("tasm: cannot open game.asm\n") << false
                                   << QStringList{QStringLiteral("tasm: cannot open game.asm||-1")};
        row("tasm error lines")
            << 2
            << QStringLiteral("TASM 6502\ngame.asm line 0012: Label not found\n"
                              "inc/x.in line 0003:  Unknown token \nNumber of errors = 2\n")
            << false
            << QStringList{QStringLiteral("Label not found|game.asm|11"),
                           QStringLiteral("Unknown token|inc/x.in|2")};
        // An assembler choice with no reader treats any text as a success with nothing listed.
        row("choice beyond the three") << 7 << QStringLiteral("anything\nat all\n") << true << QStringList();
    }
    // Joining each diagnostic into one string lets a single compare check message, file, line and
    // order together.
    void readsTheVerdictAndEveryDiagnostic() {
        QFETCH(int, choice);
        QFETCH(QString, text);
        QFETCH(bool, success);
        QFETCH(QStringList, diagnostics);
        const BuildVerdict verdict = ReadBuildResult(text, choice);
        QStringList read;
        for (const BuildDiagnostic &d : verdict.Diagnostics)
            read << d.Message + QLatin1Char('|') + d.File + QLatin1Char('|') + QString::number(d.Line);
        QCOMPARE(read, diagnostics);
        QCOMPARE(verdict.Success, success);
        // No row is a read fault, not even the empty DASM output.
        QVERIFY(verdict.ReadFault.isEmpty());
    }

    void firstDiagnosticOrTheBuiltFile() {
        const BuildVerdict failed = ReadBuildResult(
            Banner + QStringLiteral("File g.asm, Line 9 : Undefined label a\nFile g.asm, Line 4 : Undefined label b\n"),
            0);
        const BuildDiagnostic first = FirstDiagnostic(failed, QStringLiteral("built.asm"));
        QCOMPARE(first.File, QStringLiteral("g.asm"));
        QCOMPARE(first.Line, 8);

        // Nothing to read: no verdict, and the built file without a line.
        const BuildVerdict empty = ReadBuildResult(QString(), 0);
        // Empty qorv output is neither success nor a list of errors; it sets ReadFault instead, as
        // does empty TASM output at 377.
        QVERIFY(!empty.Success);
        QVERIFY(!empty.ReadFault.isEmpty());
        // With nothing listed, the first diagnostic falls back to the built file with line -1.
        const BuildDiagnostic none = FirstDiagnostic(empty, QStringLiteral("built.asm"));
        QCOMPARE(none.File, QStringLiteral("built.asm"));
        QCOMPARE(none.Line, -1);
        QVERIFY(!ReadBuildResult(QString(), 2).ReadFault.isEmpty());
    }

    // The shell gives back exactly the quoted text, and runs nothing of it.
    void shellQuotingKeepsEveryCharacter() {
        // The temporary folder is the shell's working directory, so a "touch marker" that ran
        // would leave a file there for the check at 402.
        QTemporaryDir dir;
        const QStringList texts{QStringLiteral("plain"),
                                QString(),
                                QStringLiteral("with blank"),
                                QStringLiteral("it's"),
                                QStringLiteral("''"),
                                QStringLiteral("$(touch marker)"),
                                QStringLiteral("`touch marker`"),
                                QStringLiteral("a;touch marker&b|c>d<e"),
                                QStringLiteral("new\nline\ttab"),
                                QStringLiteral("\\ \" * ? ~ # ! %"),
                                QStringLiteral("-n")};
        for (const QString &text : texts) {
            QProcess shell;
            shell.setWorkingDirectory(dir.path());
            // printf '%s' prints its argument unchanged, so the output equals the text only if the
            // quoting kept every character, including the empty string, the newline and "-n".
            shell.start(QStringLiteral("/bin/sh"),
                        {QStringLiteral("-c"), QStringLiteral("printf '%s' ") + ShellQuoted(text)});
            QVERIFY(shell.waitForFinished());
            QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()), text);
        }
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("marker"))));
    }

    // The folder keeps its trailing slash, and the stem drops only the last extension, never a dot
    // in the folder.
    void namesOfADocument_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("stem");
        QTest::newRow("plain") << "/w/demo/game.asm"
                               << "/w/demo/"
                               << "game.asm"
                               << "game";
        QTest::newRow("several dots: the last extension goes") << "/w/my.game.asm"
                                                               << "/w/"
                                                               << "my.game.asm"
                                                               << "my.game";
        QTest::newRow("no dot") << "/w/game"
                                << "/w/"
                                << "game"
                                << "game";
        QTest::newRow("dot in the folder only") << "/w.x/game"
                                                << "/w.x/"
                                                << "game"
                                                << "game";
        QTest::newRow("blanks") << "/my folder/a b.asm"
                                << "/my folder/"
                                << "a b.asm"
                                << "a b";
        QTest::newRow("root") << "/g.asm"
                              << "/"
                              << "g.asm"
                              << "g";
    }
    void namesOfADocument() {
        QFETCH(QString, path);
        const BuildNames names = NamesOfDocument(path);
        QTEST(names.Folder, "folder");
        QTEST(names.FileName, "fileName");
        QTEST(names.Stem, "stem");
        // The result file always sits in the document's folder under the fixed name RESULT.TXT.
        QCOMPARE(names.ResultFile(), names.Folder + QStringLiteral("RESULT.TXT"));
    }

    void scriptText_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("command");
        // Each command quotes the program and file and sends its output to RESULT.TMP; choice
        // picks the option set.
        QTest::newRow("qorv") << 0 << "/w/d/game.asm" << "'/p/qorv' 'game.asm' -i -n -g >RESULT.TMP";
        // DASM's output name is the stem plus ".BIN", and the whole -o option is quoted as one
        // word.
        QTest::newRow("dasm, output named after the stem")
            << 1 << "/w/d/my.game.asm" << "'/p/qorv' 'my.game.asm' -v1 '-omy.game.BIN' >RESULT.TMP";
        QTest::newRow("tasm") << 2 << "/w/d/game.asm" << "'/p/qorv' -65 -q 'game.asm' >RESULT.TMP";
        // A file name beginning with "-" is given as "./-n.asm" so the program does not read it as
        // an option.
        QTest::newRow("a name that looks like an option") << 0 << "/w/d/-n.asm"
                                                           << "'/p/qorv' './-n.asm' -i -n -g >RESULT.TMP";
        // A single quote inside the name closes the quoted text, adds an escaped quote and reopens
        // it: 'it'\''s.asm'.
        QTest::newRow("quote in the name") << 0 << "/w/d/it's.asm" << "'/p/qorv' 'it'\\''s.asm' -i -n -g >RESULT.TMP";
    }
    void scriptText() {
        QFETCH(int, choice);
        QFETCH(QString, path);
        QFETCH(QString, command);
        const BuildNames names = NamesOfDocument(path);
        // The script stops with status 1 if cd fails, and renames RESULT.TMP to RESULT.TXT only
        // after the command ends, then exits with the command's own status.
        QCOMPARE(BuildScriptText(choice, QStringLiteral("/p/qorv"), names),
                 QStringLiteral("#!/bin/sh\ncd -- '/w/d/' || exit 1\n") + command +
                     QStringLiteral("\nstatus=$?; mv -f RESULT.TMP RESULT.TXT; exit $status\n"));
    }

    // The link script uses the same frame, with the object named stem plus ".OBJ"; the blank in
    // the program's folder is kept by its quotes.
    void linkScriptText() {
        QCOMPARE(LinkScriptText(QStringLiteral("/p q/comlink"), NamesOfDocument(QStringLiteral("/w/my.game.asm"))),
                 QStringLiteral("#!/bin/sh\ncd -- '/w/' || exit 1\n'/p q/comlink' 'my.game.OBJ' -TH >RESULT.TMP\n"
                                "status=$?; mv -f RESULT.TMP RESULT.TXT; exit $status\n"));
    }
};

// The moc include that follows supplies the meta-object code for the Q_OBJECT class declared in
// this .cpp file.
IDE_TEST_MAIN(BuildResultTest)
#include "ide_buildresult.moc"
