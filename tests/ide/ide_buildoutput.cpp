// Every diagnostic of a build, listed and walked; the marks of the lines in error; values on hover
// after a build; and VICE's monitor labels on Compile and Run. The real qorv builds, from this
// test's own program folder; a recorder stands in for the emulator start.

#include "TestSupport.h"

#include "BuildOutput.h"
#include "DocumentManager.h"
#include "frmEdit.h"
#include "platform/EditorControl.h"
#include "platform/Launcher.h"

#include <QFile>
#include <QTreeWidget>

namespace {

class RecordingLauncher : public Launcher {
public:
    QList<QStringList> Arguments;
    QStringList Programs;
    bool StartDetached(const QString &program, const QStringList &arguments, const QString &) override {
        Programs << program;
        Arguments << arguments;
        return true;
    }
};

// Four errors, two in the main file and one in each include file, printed in the order read.
const QByteArray Main = " org $1000\n"          // 1
                        " include \"a.inc\"\n"  // 2
                        " bogus1\n"             // 3
                        " include \"b.inc\"\n"  // 4
                        " bogus4\n"             // 5
                        " rts\n";
const QByteArray IncludeA = " nop\n bogus2\n";
const QByteArray IncludeB = " bogus3\n";

struct Entry {
    QString File;
    int Line;
    bool operator==(const Entry &o) const { return File == o.File && Line == o.Line; }
};

char *toString(const Entry &entry) { return QTest::toString(entry.File + QLatin1Char(':') + QString::number(entry.Line)); }

} // namespace

class BuildOutputTest : public QObject, private WindowFixture {
    Q_OBJECT
private:
    RecordingLauncher m_launcher;

    QString Program(const QString &name) {
        const QString path = Write(QStringLiteral("emu/") + name, "#!/bin/sh\n");
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
        return path;
    }
    frmEdit &Start(const QString &file) {
        return WindowFixture::Start(file, {}, [this](frmEdit &window) { window.SetLauncher(m_launcher); });
    }
    BuildOutput &Output() { return m_window->BuildOutputPanel(); }
    int IndexOf(const QString &name) {
        for (int i = 0; i < Docs().Count(); ++i)
            if (Docs().TabName(i) == name)
                return i;
        return -1;
    }
    // Where the caret is: the current tab's file and the selected line.
    Entry Here() {
        return {Docs().TabName(Docs().Current()), Docs().Editor(Docs().Current())->GetSelection(true).StartLine};
    }
    QList<Entry> Listed() {
        QList<Entry> entries;
        for (int row = 0; row < Output().Count(); ++row)
            entries.append({Output().At(row).File, Output().At(row).Line});
        return entries;
    }

private slots:
    void init() {
        NewFolder(false);
        m_launcher = RecordingLauncher();
    }
    void cleanup() {
        QCOMPARE(m_prompts.Unscripted, 0);
        CloseAll();
    }

    void everyErrorIsListedMarkedAndWalked() {
        Write(QStringLiteral("a.inc"), IncludeA);
        Write(QStringLiteral("b.inc"), IncludeB);
        Start(Write(QStringLiteral("main.asm"), Main));
        QVERIFY(!Output().isVisible()); // hidden until a build reports something

        Trigger("mnuCompileCompile");
        QVERIFY(Output().isVisible());
        QCOMPARE(Listed(), (QList<Entry>{{"a.inc", 1}, {"main.asm", 2}, {"b.inc", 0}, {"main.asm", 4}}));
        auto *list = Output().findChild<QTreeWidget *>(QStringLiteral("lstBuildOutput"));
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("Invalid mnemonic."));
        QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("a.inc"));
        QCOMPARE(list->topLevelItem(0)->text(2), QStringLiteral("2"));
        // The first error is shown as before: its file opened, its line selected, its message shown.
        QCOMPARE(Here(), (Entry{"a.inc", 1}));
        QCOMPARE(Message(), QStringLiteral("\"a.inc\",2 : Invalid mnemonic."));
        QCOMPARE(Docs().Editor(IndexOf(QStringLiteral("a.inc")))->ErrorLines(), (QList<int>{1}));
        QCOMPARE(Docs().Editor(IndexOf(QStringLiteral("main.asm")))->ErrorLines(), (QList<int>{2, 4}));

        // Next goes on from the first entry and wraps round; previous goes back round.
        const QList<Entry> walk = {{"main.asm", 2}, {"b.inc", 0}, {"main.asm", 4}, {"a.inc", 1}};
        for (const Entry &expected : walk) {
            Trigger("mnuCompileNextError");
            QCOMPARE(Here(), expected);
        }
        QCOMPARE(Docs().Editor(IndexOf(QStringLiteral("b.inc")))->ErrorLines(), (QList<int>{0})); // opened on the way
        Trigger("mnuCompilePrevError");
        QCOMPARE(Here(), (Entry{"main.asm", 4}));
        QCOMPARE(Message(), QStringLiteral("\"main.asm\",5 : Invalid mnemonic."));

        // A double-click, and Enter, go to the entry as well.
        m_window->resizeDocks({&Output()}, {200}, Qt::Vertical);
        QTRY_VERIFY(list->viewport()->rect().contains(list->visualItemRect(list->topLevelItem(2))));
        // A real double-click begins with a press, which the test's double-click leaves out.
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(2)).center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                           list->visualItemRect(list->topLevelItem(2)).center());
        QCOMPARE(Here(), (Entry{"b.inc", 0}));
        list->setCurrentItem(list->topLevelItem(1));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(Here(), (Entry{"main.asm", 2}));

        // The next build clears list and marks.
        Write(QStringLiteral("a.inc"), " nop\n");
        Write(QStringLiteral("b.inc"), " nop\n");
        EditorControl &main = *Docs().Editor(IndexOf(QStringLiteral("main.asm")));
        main.SetText(QStringLiteral(" org $1000\n include \"a.inc\"\n include \"b.inc\"\n rts\n"));
        Docs().SelectTab(IndexOf(QStringLiteral("main.asm")));
        Trigger("mnuCompileCompile");
        QCOMPARE(Message(), QStringLiteral("Compile successful (3 bytes)"));
        QCOMPARE(Output().Count(), 0);
        QCOMPARE(main.ErrorLines(), QList<int>());
        for (int i = 0; i < Docs().Count(); ++i)
            QCOMPARE(Docs().Editor(i)->ErrorLines(), QList<int>());
        Trigger("mnuCompileNextError"); // nothing to go to
        QCOMPARE(Here().File, QStringLiteral("main.asm"));
    }

    void hoverShowsValuesAfterABuild() {
        Start(Write(QStringLiteral("game.asm"), "BORDER = $ff19\n org $1001\nstart inc BORDER\n jmp start\n"));
        EditorControl &editor = *Docs().Editor(0);
        emit editor.Hovered(&editor, {2, 12});
        QCOMPARE(editor.TipText(), QString());
        Trigger("mnuCompileCompile");
        emit editor.Hovered(&editor, {2, 12});
        QCOMPARE(editor.TipText(), QStringLiteral("BORDER = $ff19 (65305)"));
        emit editor.Hovered(&editor, {3, 6});
        QCOMPARE(editor.TipText(), QStringLiteral("start = $1001 (4097)"));
    }

    void viceGetsTheLabelsOthersDoNot() {
        const QString source = Write(QStringLiteral("Game.asm"), "SCREEN = $0c00\n org $1001\nstart sta SCREEN\nend.x rts\n");
        const QString program = Path(QStringLiteral("Game.PRG"));
        const QString labels = Path(QStringLiteral("Game.vs"));
        const struct {
            int Choice;
            const char *Emulator;
            const char *NamedAsVice;
            bool Vice;
        } cases[] = {
            {3, "x64sc", "", true},       // the VICE choice
            {0, "xplus4", "", true},      // VICE's Plus/4 emulator named for the YAPE choice
            {0, "yape", "", false},
            {1, "xemu", "1", true},       // a program a setting names as VICE
            {1, "xemu", "", false},
            {2, "minus4w", "1", false},   // not an "x" program: the setting does not make it VICE
        };
        for (const auto &c : cases) {
            const QString emulator = Program(QLatin1String(c.Emulator));
            Store(QStringLiteral("EmulatorProgram%1").arg(c.Choice), emulator);
            Store(QStringLiteral("EmulatorIsVice%1").arg(c.Choice), QLatin1String(c.NamedAsVice));
            Start(source);
            m_window->SelectEmulator(c.Choice);
            QFile::remove(labels);
            m_launcher = RecordingLauncher();
            Trigger("mnuCompileRun");
            QCOMPARE(m_launcher.Programs, QStringList{emulator});
            const QStringList expected =
                c.Vice ? QStringList{QStringLiteral("-moncommands"), labels, program} : QStringList{program};
            QCOMPARE(m_launcher.Arguments.value(0), expected);
            QCOMPARE(QFileInfo::exists(labels), c.Vice);
            m_window.reset();
        }
        // SCREEN and start; end.x cannot be read by the monitor.
        Store(QStringLiteral("EmulatorProgram3"), Program(QStringLiteral("x64")));
        Start(source);
        m_window->SelectEmulator(3);
        Trigger("mnuCompileRun");
        QCOMPARE(ReadAll(labels), QByteArray("al C:0c00 .SCREEN\nal C:1001 .start\n"));

        // Another assembler writes no debug file: VICE then starts without labels.
        QFile::remove(labels);
        m_launcher = RecordingLauncher();
        m_window->SelectAssembler(2);
        Trigger("mnuCompileRun");
        QCOMPARE(m_launcher.Arguments.value(0), QStringList{program});
    }
};

IDE_TEST_MAIN(BuildOutputTest)
#include "ide_buildoutput.moc"
