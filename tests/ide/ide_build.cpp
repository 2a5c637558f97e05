// The build loop as a user drives it: the real qorv and DASM, stand-ins for TASM and COMLINK (all
// beside this test, its program folder), a recorder in place of the emulator start, scripted prompts.

#include "TestSupport.h"

#include "DocumentManager.h"
#include "frmEdit.h"
#include "platform/EditorControl.h"
#include "platform/Launcher.h"

#include <QDir>
#include <QFile>
#include <QTimer>

namespace {

// The program, argument list and working folder of one emulator start the window asked for; tests
// compare these fields to check what would have been run and where.
struct Launch {
    QString Program;
    QStringList Arguments;
    QString Folder;
};

// Handed to each window through SetLauncher, it appends every start request to Launches and
// answers true, so no process starts and a test counts starts by the size of Launches.
class RecordingLauncher : public Launcher {
public:
    QList<Launch> Launches;
    bool StartDetached(const QString &program, const QStringList &arguments, const QString &folder) override {
        Launches.append({program, arguments, folder});
        return true;
    }
};

// The exact bytes expected in RESULT.TXT after a qorv build that succeeds; compared whole, so any
// change to the assembler's first output line fails every test that reads it.
const QByteArray Banner = "QORV Assembler for R6502 [1.40].  (c) the qorv project\n";

// Twelve lines; line 12 ($1234 into an immediate operand) is out of range.
const QByteArray MainWithError = "        org $1000\n"
                                 "        nop\n        nop\n        nop\n        nop\n        nop\n"
                                 "        nop\n        nop\n        nop\n        nop\n        nop\n"
                                 "        lda #$1234\n"
                                 "        rts\n";

} // namespace

// Each slot runs between init and cleanup: init makes a fresh temporary folder, clears recorded
// launches and stores an executable emulator path, and cleanup drops the window and store so the
// next Start reads the settings anew. The fixture is a private base, so its helpers stay inside
// the test class.
class BuildTest : public QObject, private WindowFixture {
    Q_OBJECT
private:
    // Lives as long as the test object, not the window; every Start hands it to the new window, so
    // launches from a restarted window within one test add to the same list until init clears it.
    RecordingLauncher m_launcher;
    // Path of the shell script init writes and stores as EmulatorProgram0; tests compare
    // Launch.Program with it to see that the stored emulator was the one chosen.
    QString m_emulator;

    // Hides the fixture's Start; the prepare callback sets the recorder before the window shows,
    // so it is in place for builds made right after startup.
    frmEdit &Start(const QString &file = QString()) {
        return WindowFixture::Start(file, {}, [this](frmEdit &window) { window.SetLauncher(m_launcher); });
    }

    // Opens the file in a new tab, as Open does; answers its index.
    int Open(const QString &path) {
        // An empty tab is made first and LoadFile runs on the window; the index returned is
        // whichever tab is current afterwards, which callers take as the opened file's.
        Docs().NewDocument(false);
        m_window->LoadFile(path);
        return Docs().Current();
    }

    QList<int> Selection(int index) {
        const Range r = Editor(index).GetSelection(true);
        return {r.StartLine, r.StartColumn, r.EndLine, r.EndColumn};
    }
    // Hidden and system entries are listed too, sorted by name, so a leftover build file of any
    // kind is seen by the checks over the folder.
    QStringList Files(const QString &folder) {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

private slots:
    // The folder is not entered: the editor's current directory stays apart from the sources, and
    // tests that need it elsewhere set it themselves.
    void init() {
        NewFolder(false);
        m_launcher.Launches.clear();
        m_emulator = Write(QStringLiteral("emu/plus4"), "#!/bin/sh\n");
        // Owner execute is added to whatever permissions the written script got; the stored path
        // then names an executable file.
        QFile::setPermissions(m_emulator, QFile::permissions(m_emulator) | QFile::ExeOwner);
        Store(QStringLiteral("EmulatorProgram0"), m_emulator);
    }
    // CloseAll destroys the window before the store, since the window was built over a reference
    // to that store.
    void cleanup() { CloseAll(); }

    // Whatever the name holds, the assembler gets it and the shell runs nothing else; the program
    // file is found and named after what the assembler wrote, and the emulator starts on it.
    void compileAndRunMakesTheProgramAndStartsIt_data() {
        // Each row pairs a source name with the program file the build must produce: the last
        // extension becomes .PRG with the stem's case and inner dots kept, and a name without one
        // gets .PRG added.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("program");
        QTest::newRow("plain") << "hello.asm"
                               << "hello.PRG";
        QTest::newRow("capitals and several dots") << "My.Game.asm"
                                                   << "My.Game.PRG";
        // The folder and file name hold quotes, $( ), backticks, ; and &, each of which would make
        // a shell create a file called marker; the test later looks for that file.
        QTest::newRow("shell characters in folder and name")
            << "dir 'q' $(touch marker)/a b'c $(touch marker);`touch marker`&x.asm"
            << "a b'c $(touch marker);`touch marker`&x.PRG";
        QTest::newRow("a name that looks like an option") << "-n.asm"
                                                          << "-n.PRG";
        QTest::newRow("no extension") << "hello"
                                      << "hello.PRG";
    }
    void compileAndRunMakesTheProgramAndStartsIt() {
        QFETCH(QString, name);
        QFETCH(QString, program);
        // The example is copied under the row's name, so in the shell row it lands in a subfolder
        // whose name carries the same characters.
        const QString source = Write(name, ReadAll(QStringLiteral(MARLINDE_EXAMPLES "/hello.asm")));
        const QString folder = QFileInfo(source).absolutePath();
        // A file already holding the program's name is written first; the 44-byte size checked
        // later shows the build replaced it.
        Write(QFileInfo(name).path() + QStringLiteral("/") + program, "an older program"); // replaced
        Start();
        // Another tab is opened before the built one, so the checks below also show that the build
        // did not move focus to a different document.
        Open(Path(QStringLiteral("other.asm")));
        const int built = Open(source);
        // A selection is set before building; the end of the test checks the build and a later
        // window activation both leave it unchanged.
        Editor(built).SetSelection({3, 1, 3, 4}, false);

        Trigger(QStringLiteral("mnuCompileRun"));

        // 2 bytes of load address, 12 of BASIC line, 14 of code, 16 of text.
        QCOMPARE(Message(), QStringLiteral("Compile successful (44 bytes)"));
        // RESULT.TXT lands in the source's folder, not the current directory, and holds the
        // assembler's output, here only the banner.
        QCOMPARE(ReadAll(folder + QStringLiteral("/RESULT.TXT")), Banner);
        const QString prg = folder + QLatin1Char('/') + program;
        QCOMPARE(QFileInfo(prg).size(), 44);
        // No intermediate .bin file may remain beside the program, whatever the case of its
        // extension.
        for (const QString &file : Files(folder))
            QVERIFY2(!file.endsWith(QLatin1String(".bin"), Qt::CaseInsensitive), qPrintable(file));
        QCOMPARE(m_launcher.Launches.size(), 1);
        QCOMPARE(m_launcher.Launches[0].Program, m_emulator);
        // The emulator gets the program's full path as its only argument and starts in the
        // source's folder.
        QCOMPARE(m_launcher.Launches[0].Arguments, QStringList{prg});
        QCOMPARE(m_launcher.Launches[0].Folder, folder);
        // An empty log means no dialog of any kind appeared on the whole build and run.
        QVERIFY(m_prompts.Log.isEmpty());
        // The marker is looked for in the source's folder, the temporary folder's root and the
        // process's current directory, the places a shell substitution could have run in.
        for (const QString &where : {folder, Path(QString()), QDir::currentPath()})
            QVERIFY(!QFileInfo::exists(where + QStringLiteral("/marker")));

        // The built tab stays current with its selection, also when the window is activated again.
        QCoreApplication::sendEvent(m_window.get(), new QEvent(QEvent::WindowActivate));
        // sendEvent delivers the activation at once; processEvents then lets any queued reaction
        // to it run before the checks.
        QCoreApplication::processEvents();
        QCOMPARE(Docs().Current(), built);
        QCOMPARE(Selection(built), (QList<int>{3, 1, 3, 4}));
    }

    // Columns: the main source's bytes, whether the include file is already open in a tab, the tab
    // expected current after the error, the line (from 0) to be selected, and the message shown.
    void errorsSelectTheirLineInTheirFile_data() {
        QTest::addColumn<QByteArray>("main");
        QTest::addColumn<bool>("includeOpen");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("message");
        QTest::newRow("main file") << MainWithError << false << "main.asm" << 11
                                   << "\"main.asm\",12 : Value not within allowed range.";
        QTest::newRow("include file, opened from the document's folder")
            << QByteArray("        org $1000\n        include \"inc/part.in\"\n        rts\n") << false << "part.in" << 2
            << "\"inc/part.in\",3 : Invalid mnemonic.";
        QTest::newRow("include file already open")
            << QByteArray("        org $1000\n        include \"inc/part.in\"\n        rts\n") << true << "part.in" << 2
            << "\"inc/part.in\",3 : Invalid mnemonic.";
        QTest::newRow("undefined label") << QByteArray("        org $1000\n        nop\n        jmp nowhere\n")
                                         << false << "main.asm" << 2
                                         << "File main.asm, Line 3 : Undefined label nowhere";
    }
    void errorsSelectTheirLineInTheirFile() {
        QFETCH(QByteArray, main);
        QFETCH(bool, includeOpen);
        QFETCH(QString, tab);
        QFETCH(int, line);
        QFETCH(QString, message);
        // Sources go under src/ so that the temporary root, made current below, is a different
        // folder from the document's.
        const QString source = Write(QStringLiteral("src/main.asm"), main);
        const QString include = Write(QStringLiteral("src/inc/part.in"), "        nop\n        nop\n        bogus 1\n");
        // The editor's own folder is elsewhere: relative names must not be taken from it.
        QDir::setCurrent(Path(QString()));
        Start();
        if (includeOpen)
            Open(include);
        const int built = Open(source);
        // Counted after opening, so the expected count grows by one only when the error opens an
        // include file that was not yet open.
        const int count = Docs().Count();

        Trigger(QStringLiteral("mnuCompileCompile"));

        QCOMPARE(Message(), message);
        QCOMPARE(Docs().TabName(Docs().Current()), tab);
        QCOMPARE(Docs().Count(), count + (tab == QLatin1String("part.in") && !includeOpen ? 1 : 0));
        if (tab == QLatin1String("main.asm"))
            QCOMPARE(Docs().Current(), built);
        else
            QCOMPARE(Docs().TabPath(Docs().Current()), include);
        const int current = Docs().Current();
        // The whole error line is selected: column 0 through that line's length.
        QCOMPARE(Selection(current), (QList<int>{line, 0, line, Editor(current).GetLineLength(line)}));
        QVERIFY(m_launcher.Launches.isEmpty());
        QVERIFY(m_prompts.Log.isEmpty());
    }

    // A message naming no file or line leaves tabs and selection as they were: one tab, the user's
    // caret at {1,2}, nothing launched.
    void bareFormShowsItsMessageOnly() {
        const QString source = Write(QStringLiteral("open.asm"), "        org $1000\n        if 1\n        nop\n");
        Start(source);
        Editor(0).SetSelection({1, 2, 1, 2}, false);
        Trigger(QStringLiteral("mnuCompileRun"));
        QCOMPARE(Message(), QStringLiteral("QV65 : If without endif."));
        QCOMPARE(Docs().Count(), 1);
        QCOMPARE(Selection(0), (QList<int>{1, 2, 1, 2}));
        QVERIFY(m_launcher.Launches.isEmpty());
    }

    // A source with no code gives no program: the older empty.PRG is removed, the message says it
    // was not compiled, and RESULT.TXT opens as a second tab showing the banner.
    void successWithoutProgramFileShowsTheResult() {
        const QString source = Write(QStringLiteral("empty.asm"), "; nothing to assemble\n");
        Write(QStringLiteral("empty.PRG"), "stale");
        Start(source);
        Trigger(QStringLiteral("mnuCompileRun"));
        QCOMPARE(Message(), QStringLiteral("Not compiled."));
        QCOMPARE(Docs().Count(), 2);
        QCOMPARE(Docs().TabPath(1), Path(QStringLiteral("RESULT.TXT")));
        QCOMPARE(Editor(1).Text().toUtf8(), Banner);
        QVERIFY(!QFileInfo::exists(Path(QStringLiteral("empty.PRG"))));
        QVERIFY(m_launcher.Launches.isEmpty());
    }

    // Assembler type 1 is stored before Start; its menu item is checked but not visible.
    void dasmJudgedByItsOwnMessages() {
        Store(QStringLiteral("AssemblerType"), QStringLiteral("1"));
        const QString good = Write(QStringLiteral("good.s"), "\tprocessor 6502\n\torg $1000\n\tlda #1\n\trts\n");
        const QString bad = Write(QStringLiteral("bad.s"), "\tprocessor 6502\n\torg $1000\n\tinclude \"inc/d.i\"\n");
        Write(QStringLiteral("inc/d.i"), "\tnop\n\tfoo\n");
        Start(good);
        QVERIFY(!Action(QStringLiteral("mnuCompileR1"))->isVisible());
        QVERIFY(Action(QStringLiteral("mnuCompileR1"))->isChecked());
        Trigger(QStringLiteral("mnuCompileRun"));
        // DASM's default format: the load address $1000, then lda #1 and rts.
        QCOMPARE(Message(), QStringLiteral("Compile successful (5 bytes)"));
        QCOMPARE(ReadAll(Path(QStringLiteral("good.PRG"))), QByteArray("\x00\x10\xa9\x01\x60", 5));
        QCOMPARE(m_launcher.Launches.size(), 1);

        Open(bad);
        Trigger(QStringLiteral("mnuCompileRun"));
        QCOMPARE(Message(), QStringLiteral("inc/d.i (2): error: Unknown Mnemonic 'foo'."));
        QCOMPARE(Docs().TabPath(Docs().Current()), Path(QStringLiteral("inc/d.i")));
        QCOMPARE(Selection(Docs().Current()), (QList<int>{1, 0, 1, 4}));
        // The count stays at one: the failed build starts nothing.
        QCOMPARE(m_launcher.Launches.size(), 1);
        QVERIFY(m_prompts.Log.isEmpty());
    }

    // Choosing assembler 2 from the menu stores it at once; its build assembles and then links,
    // and here the program file's bytes are the 12 of the source.
    void tasmBuildsThenLinks() {
        const QString good = Write(QStringLiteral("my.game.asm"), "        nop\n");
        const QString bad = Write(QStringLiteral("bad.asm"), "        nop\n        nop\n        bogus\n");
        Start(good);
        Trigger(QStringLiteral("mnuCompileR2"));
        QCOMPARE(Stored(QStringLiteral("AssemblerType")), QStringLiteral("2"));
        Trigger(QStringLiteral("mnuCompileRun"));
        QCOMPARE(Message(), QStringLiteral("Compile successful (12 bytes)"));
        QCOMPARE(ReadAll(Path(QStringLiteral("my.game.PRG"))), QByteArray("        nop\n"));
        QCOMPARE(ReadAll(Path(QStringLiteral("RESULT.TXT"))), QByteArray("COMLINK (stand-in)\n"));
        // The script left behind is the link step's.
        QVERIFY(ReadAll(frmEdit::ProgramFolder() + QStringLiteral("comp.sh")).contains("comlink' 'my.game.OBJ' -TH"));
        QCOMPARE(m_launcher.Launches.size(), 1);

        Open(bad);
        Trigger(QStringLiteral("mnuCompileCompile"));
        QCOMPARE(Message(), QStringLiteral("Label not found"));
        QCOMPARE(Selection(Docs().Current()), (QList<int>{2, 0, 2, 13}));
        QVERIFY(m_prompts.Log.isEmpty());
    }

    void missingProgramsAreReported() {
        const QString source = Write(QStringLiteral("hello.asm"), ReadAll(QStringLiteral(MARLINDE_EXAMPLES "/hello.asm")));
        const QByteArray path = qgetenv("PATH");
        // The search path names only a folder that does not exist yet, so no tool can be found
        // there; the old value is put back before the final checks.
        qputenv("PATH", QFile::encodeName(Path(QStringLiteral("nothing"))));
        Store(QStringLiteral("AssemblerType"), QStringLiteral("1"));
        Store(QStringLiteral("EmulatorProgram0"), QString());
        Start(source);
        Trigger(QStringLiteral("mnuCompileRun"));
        // Exactly one prompt and no RESULT.TXT: a missing compiler stops the build before anything
        // runs.
        QCOMPARE(m_prompts.Log.size(), 1);
        QCOMPARE(m_prompts.Log[0].Title, QStringLiteral("Error - Compiler not found"));
        QCOMPARE(m_prompts.Log[0].Text, QStringLiteral("The compiler was not found in the program folder.\r\n"
                                                       "File name: dasm\r\n\r\nMake sure that this file exists."));
        QVERIFY(!QFileInfo::exists(Path(QStringLiteral("RESULT.TXT"))));

        // qorv builds; no emulator is found, the program file stays.
        qputenv("PATH", QFile::encodeName(Path(QStringLiteral("nothing"))) + ":/usr/bin:/bin");
        // Switches back to qorv on the running window, without a new Start.
        m_window->SelectAssembler(0);
        Trigger(QStringLiteral("mnuCompileRun"));
        QCOMPARE(Message(), QStringLiteral("Compile successful (44 bytes)"));
        QCOMPARE(m_prompts.Log.size(), 2);
        QCOMPARE(m_prompts.Log[1].Title, QStringLiteral("Error - Emulator not found"));
        QVERIFY(m_prompts.Log[1].Text.startsWith(QStringLiteral("The emulator cannot be found in the program folder.\r\n"
                                                                "File name: ") +
                                                 frmEdit::ProgramFolder() +
                                                 QStringLiteral("yape\r\n\r\nMake sure that this file exists.")));
        QVERIFY(m_prompts.Log[1].Text.contains(QStringLiteral("EmulatorProgram0")));
        QVERIFY(QFileInfo::exists(Path(QStringLiteral("hello.PRG"))));
        QVERIFY(m_launcher.Launches.isEmpty());

        // The second name of a choice, found on the search path.
        const QString yapesdl = Write(QStringLiteral("nothing/yapesdl"), "#!/bin/sh\n");
        QFile::setPermissions(yapesdl, QFile::permissions(yapesdl) | QFile::ExeOwner);
        Trigger(QStringLiteral("mnuCompileRun"));
        // The search path is restored before the checks, so a failing comparison does not leave it
        // changed for later tests.
        qputenv("PATH", path);
        QCOMPARE(m_launcher.Launches.size(), 1);
        QCOMPARE(m_launcher.Launches[0].Program, yapesdl);
    }

    void nothingIsBuiltWithoutASave() {
        const QString source = Write(QStringLiteral("kept.asm"), "        nop\n");
        Start();
        // An untitled document whose name is not given.
        Trigger(QStringLiteral("mnuCompileRun"));
        // An untitled document asks for a name; with no scripted input the answer is empty, so the
        // build stops without any message.
        QCOMPARE(m_prompts.Texts(QStringLiteral("input")).size(), 1);
        QVERIFY(m_prompts.Texts(QStringLiteral("message")).isEmpty());

        // A file changed on disk that the user does not overwrite: the build would assemble that.
        Open(source);
        // The file is changed on disk after opening; answering No to the question about
        // overwriting it stops the build: no RESULT.TXT, no launch.
        Write(QStringLiteral("kept.asm"), "        bogus\n");
        m_prompts.Answers << Prompts::Answer::No;
        Trigger(QStringLiteral("mnuCompileRun"));
        QCOMPARE(m_prompts.Texts(QStringLiteral("question")).size(), 1);
        QVERIFY(!QFileInfo::exists(Path(QStringLiteral("RESULT.TXT"))));
        QVERIFY(m_launcher.Launches.isEmpty());
    }

    // While the build runs the user goes on: another Compile is refused, Close and the close box
    // wait for its end, and the emulator starts on the document that was built.
    void aBuildHoldsItsDocumentUntilItEnds() {
        // Assembler 2 runs two programs, and the test relies on the build of slow.asm still
        // running when the 200 ms timer fires.
        Store(QStringLiteral("AssemblerType"), QStringLiteral("2"));
        const QString slow = Write(QStringLiteral("slow.asm"), "        nop\n");
        Start(slow);
        const int other = Open(Write(QStringLiteral("other.asm"), "        nop\n"));
        Docs().SelectTab(0);
        QStringList seen;
        // Trigger returns only when the build has ended, so this body runs during the build: seen
        // gets IsBuilding as 1, the refusal message, then 21, two tabs still open and the window
        // still visible.
        QTimer::singleShot(200, m_window.get(), [&] {
            seen << QString::number(m_window->IsBuilding());
            Docs().SelectTab(other);
            Trigger(QStringLiteral("mnuCompileCompile"));
            seen << Message();
            Trigger(QStringLiteral("mnuFileClose"));
            m_window->close();
            seen << QString::number(Docs().Count()) + QString::number(m_window->isVisible());
        });
        Trigger(QStringLiteral("mnuCompileRun"));
        QCOMPARE(seen, (QStringList{QStringLiteral("1"), QStringLiteral("A build is already running."),
                                    QStringLiteral("21")}));
        QCOMPARE(m_launcher.Launches.size(), 1);
        // The program started is slow.PRG, the document that was built, though another tab was
        // current when the build ended.
        QCOMPARE(m_launcher.Launches[0].Arguments, QStringList{Path(QStringLiteral("slow.PRG"))});
        // The close asked for during the build happens after it ends; QTRY_VERIFY waits for the
        // window to hide with no documents left.
        QTRY_VERIFY(!m_window->isVisible());
        QVERIFY(!Docs().AnyOpen());
    }

    // The error title carries the exit status: 127 when the script printed nothing and failed, -1
    // when it ended without writing a result file.
    void aScriptThatFailsIsReported_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::newRow("program printed nothing and failed")
            << "silent.asm"
            << "Error #127/Marlinde"
            << "The build printed nothing and ended with status 127.";
        QTest::newRow("script ended without result") << "crash.asm"
                                                     << "Error #-1/Marlinde"
                                                     << "The build ended without a result file (status -1).";
    }
    void aScriptThatFailsIsReported() {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QString, description);
        Store(QStringLiteral("AssemblerType"), QStringLiteral("2"));
        Start(Write(name, "        nop\n"));
        Trigger(QStringLiteral("mnuCompileRun"));
        QCOMPARE(m_prompts.Log.size(), 1);
        QCOMPARE(m_prompts.Log[0].Title, title);
        QVERIFY2(m_prompts.Log[0].Text.startsWith(description), qPrintable(m_prompts.Log[0].Text));
        // The prompt ends with the steps reached: Compile with its count, then Run batch file.
        QVERIFY2(m_prompts.Log[0].Text.endsWith(QStringLiteral("\r\nCompile (0)\r\nRun batch file")),
                 qPrintable(m_prompts.Log[0].Text));
        // IsBuilding is false again after the failure, so a new build is allowed.
        QVERIFY(!m_window->IsBuilding());
        QVERIFY(m_launcher.Launches.isEmpty());
    }

    void compileRunFirstSavesAndBuildsTheFirstDocument() {
        const QString first = Write(QStringLiteral("first.asm"), ReadAll(QStringLiteral(MARLINDE_EXAMPLES "/hello.asm")));
        const QString second = Write(QStringLiteral("second.asm"), "        nop\n");
        Start(first);
        const int index = Open(second);
        Editor(index).SetText(QStringLiteral("        rts\n"));
        // Saves the changed second document to disk, then builds and runs the first document while
        // the second tab stays current.
        m_window->CompileRunFirst();
        QCOMPARE(ReadAll(second), QByteArray("        rts\n"));
        QCOMPARE(Message(), QStringLiteral("Compile successful (44 bytes)"));
        QCOMPARE(m_launcher.Launches.size(), 1);
        QCOMPARE(m_launcher.Launches[0].Arguments, QStringList{Path(QStringLiteral("first.PRG"))});
        QCOMPARE(Docs().Current(), index);
    }

    void choicesMoveTheirMarksAndAreKept() {
        // Stored choices out of range, 7 and x, fall back to the first item and are written back
        // as 0.
        Store(QStringLiteral("AssemblerType"), QStringLiteral("7"));
        Store(QStringLiteral("EmulatorType"), QStringLiteral("x"));
        Start();
        // One character per numbered action, x if checked, else a dot: with item 0 of 3 checked it
        // gives x followed by two dots.
        auto marks = [this](const char *name, int count) {
            QString checked;
            for (int i = 0; i < count; ++i)
                checked += Action(QLatin1String(name) + QString::number(i))->isChecked() ? QLatin1Char('x')
                                                                                          : QLatin1Char('.');
            return checked;
        };
        QCOMPARE(marks("mnuCompileR", 3), QStringLiteral("x.."));
        QCOMPARE(marks("mnuCompileRunWith", 5), QStringLiteral("x...."));
        QCOMPARE(Stored(QStringLiteral("AssemblerType")), QStringLiteral("0"));
        QCOMPARE(Stored(QStringLiteral("EmulatorType")), QStringLiteral("0"));
        Trigger(QStringLiteral("mnuCompileR2"));
        Trigger(QStringLiteral("mnuCompileRunWith4"));
        // A second trigger of a checked item keeps it checked; the marks are then read back from
        // the store by a new Start.
        Trigger(QStringLiteral("mnuCompileRunWith4")); // a second click keeps the mark
        QCOMPARE(marks("mnuCompileR", 3), QStringLiteral("..x"));
        QCOMPARE(marks("mnuCompileRunWith", 5), QStringLiteral("....x"));
        Start();
        QCOMPARE(marks("mnuCompileR", 3), QStringLiteral("..x"));
        QCOMPARE(marks("mnuCompileRunWith", 5), QStringLiteral("....x"));
        QCOMPARE(Action(QStringLiteral("mnuCompileRunWith3"))->text(), QStringLiteral("Run with &Vice (C=64)"));
        QCOMPARE(Action(QStringLiteral("mnuCompileCompile"))->text(), QStringLiteral("Compile only\t"));
        QCOMPARE(Action(QStringLiteral("mnuCompileRun"))->toolTip(), QStringLiteral("Run "));
    }
};

// Runs every slot of BuildTest with XDG_CONFIG_HOME pointed at a temporary folder set before
// QApplication exists.
IDE_TEST_MAIN(BuildTest)
#include "ide_build.moc"
