// Go to definition and values on hover: the finder on a small program of several files, then the
// window driven with F12, Ctrl+click and Alt+Left, and hover texts after a real qorv build.

#include "TestSupport.h"

#include "Definitions.h"
#include "DocumentManager.h"
#include "EditingModules.h"
#include "Navigation.h"
#include "SymbolValues.h"
#include "frmEdit.h"
#include "platform/EditorControl.h"

#include <Qsci/qsciscintilla.h>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProcess>

namespace {

// Line numbers (zero-based) are noted where the tests refer to them.
const char *const MainSource = "; demo\n"                //  0
                               " include \"defs.inc\"\n"  //  1
                               "SCREEN equ $0c00\n"       //  2
                               " org $1000\n"             //  3
                               "start lda #0\n"           //  4
                               " sta SCREEN\n"            //  5
                               " sta border\n"            //  6
                               "twice nop\n"              //  7
                               "twice nop\n"              //  8
                               " struct point\n"          //  9
                               " db xpos\n"               // 10
                               " dw addr\n"               // 11
                               " end struct\n"            // 12
                               "wait macro\n"             // 13
                               " local loop\n"            // 14
                               "loop dex\n"               // 15
                               " bne loop\n"              // 16
                               " endm\n"                  // 17
                               "loop clear\n"             // 18  (a label, then a macro call is an error:
                               " jmp loop\n"              // 19   this file is only searched, not built)
                               " include \"colors.inc\"\n"; // 20
const char *const DefsSource = "border = $ff19\n"
                               "clear macro\n"
                               " lda #0\n"
                               " endm\n";
const char *const ColorsSource = "ink equ 7\n";

struct Place {
    QString File;
    int Line;
    QString Kind;
    bool operator==(const Place &o) const { return File == o.File && Line == o.Line && Kind == o.Kind; }
};

char *toString(const Place &place) {
    return QTest::toString(place.File + QLatin1Char(':') + QString::number(place.Line) + QLatin1Char(' ') + place.Kind);
}

} // namespace

class NavigationTest : public QObject, private WindowFixture {
    Q_OBJECT
private:
    void WriteProgram() {
        Write(QStringLiteral("main.asm"), MainSource);
        Write(QStringLiteral("defs.inc"), DefsSource);
        Write(QStringLiteral("inc/colors.inc"), ColorsSource);
    }

    QList<Place> Find(const QString &name, int line, const SourceText &text) {
        QList<Place> places;
        const QString main = Path(QStringLiteral("main.asm"));
        const QList<Definition> found =
            FindDefinitions(name, main, *text(main), line, text, {Path(QStringLiteral("inc"))});
        for (const Definition &definition : found)
            places.append({QDir(m_dir->path()).relativeFilePath(definition.Path), definition.Line, definition.Kind});
        return places;
    }

    static SourceText FromDisk() {
        return [](const QString &path) -> std::optional<QString> {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return std::nullopt;
            return QString::fromUtf8(file.readAll());
        };
    }

    frmEdit &Start(const QString &file) {
        // The keys as shipped: F12 and Alt+Left are bindings of shortcut.ini.
        StartupModules modules;
        AddEditingModules(modules);
        auto loadShortcuts = modules.LoadShortcuts;
        modules.LoadShortcuts = [=](frmEdit &window, const QString &) {
            loadShortcuts(window, QStringLiteral(PROGRAM_FOLDER_PATH "shortcut.ini"));
        };
        return WindowFixture::Start(file, modules);
    }
    EditorControl &Current() { return *Docs().Editor(Docs().Current()); }
    QString CurrentName() { return Docs().TabName(Docs().Current()); }
    void Caret(int line, int column) { Current().SetSelection({line, column, line, column}, true); }
    Range Selection() { return Current().GetSelection(true); }

    // Runs qorv as the build does, with the debug file; answers its exit status.
    int Assemble(const QString &name) {
        QProcess qorv;
        qorv.setWorkingDirectory(m_dir->path());
        qorv.start(QStringLiteral(QORV_PROGRAM), {name, QStringLiteral("-i"), QStringLiteral("-n"), QStringLiteral("-g")});
        qorv.waitForFinished();
        return qorv.exitCode();
    }

private slots:
    void init() {
        NewFolder(true);
        qputenv("INCLUDE", Path(QStringLiteral("inc")).toLocal8Bit());
    }

    void cleanup() {
        QCOMPARE(m_prompts.Unscripted, 0);
        CloseAll();
    }

    void findsEveryKindOfDefinition() {
        WriteProgram();
        const struct {
            const char *Name;
            int AskedAt;
            QList<Place> Expected;
        } cases[] = {
            {"SCREEN", 5, {{"main.asm", 2, "equate"}}},
            {"start", 0, {{"main.asm", 4, "label"}}},
            {"border", 6, {{"defs.inc", 0, "equate"}}},
            {"clear", 18, {{"defs.inc", 1, "macro"}}},
            {"wait", 0, {{"main.asm", 13, "macro"}}},
            {"point", 0, {{"main.asm", 9, "structure"}}},
            {"addr", 0, {{"main.asm", 11, "field"}}},
            {"ink", 0, {{"inc/colors.inc", 0, "equate"}}}, // found on the INCLUDE search path
            {"twice", 0, {{"main.asm", 7, "label"}, {"main.asm", 8, "label"}}},
            // Inside the macro body, loop is its local label; outside, the label of line 18.
            {"loop", 16, {{"main.asm", 15, "local label"}}},
            {"loop", 19, {{"main.asm", 18, "label"}}},
            {"nosuch", 0, {}},
            {"Start", 0, {}}, // names are case-sensitive
        };
        for (const auto &c : cases)
            QCOMPARE(Find(QLatin1String(c.Name), c.AskedAt, FromDisk()), c.Expected);

        // An open include file counts with its unsaved text.
        const QString defs = Path(QStringLiteral("defs.inc"));
        const SourceText edited = [defs](const QString &path) -> std::optional<QString> {
            if (path == defs)
                return QStringLiteral("; moved\n\nborder = $ff19\n");
            return FromDisk()(path);
        };
        QCOMPARE(Find(QStringLiteral("border"), 6, edited), (QList<Place>{{"defs.inc", 2, "equate"}}));
        // A missing include file is passed over.
        QFile::remove(defs);
        QCOMPARE(Find(QStringLiteral("start"), 0, FromDisk()), (QList<Place>{{"main.asm", 4, "label"}}));
    }

    void namesUnderTheCaret() {
        const struct {
            const char *Line;
            int Column;
            const char *Name;
        } cases[] = {
            {" lda #count", 7, "count"},  {" lda #count", 11, "count"}, // just after the name
            {" lda $c000", 7, ""},        {" lda @17", 6, ""},         {"x = 16#FF", 7, ""},
            {" jmp main.loop", 10, "main.loop"}, {" lda 0x1f", 8, ""},  {" nop ; x", 2, "nop"},
            {"", 0, ""},
        };
        for (const auto &c : cases)
            QCOMPARE(NameAt(QLatin1String(c.Line), c.Column), QLatin1String(c.Name));
    }

    void f12AndControlClickJumpAndAltLeftComesBack() {
        WriteProgram();
        Start(Path(QStringLiteral("main.asm")));
        QWidget *text = Current().focusProxy();

        // F12 on "border" in main.asm opens defs.inc, which was not open, at its definition.
        Caret(6, 6);
        QTest::keyClick(text, Qt::Key_F12);
        QTRY_COMPARE(CurrentName(), QStringLiteral("defs.inc"));
        QCOMPARE(Selection().StartLine, 0);
        QCOMPARE(Current().SelectedText(), QStringLiteral("border"));
        QVERIFY(!Docs().IsModified(Docs().Current()));

        // Alt+Left returns to the place it was asked from.
        QTest::keyClick(Current().focusProxy(), Qt::Key_Left, Qt::AltModifier);
        QTRY_COMPARE(CurrentName(), QStringLiteral("main.asm"));
        QCOMPARE(Selection().StartLine, 6);
        QCOMPARE(Selection().StartColumn, 6);

        // Ctrl+click on "SCREEN" in line 5.
        auto *sci = Current().findChild<QsciScintilla *>();
        const long position = sci->positionFromLineIndex(5, 6);
        const QPoint point(static_cast<int>(sci->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, position)),
                           static_cast<int>(sci->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, position)) + 2);
        QTest::mouseClick(sci->viewport(), Qt::LeftButton, Qt::ControlModifier, point);
        QCOMPARE(Selection().StartLine, 2);
        QCOMPARE(Current().SelectedText(), QStringLiteral("SCREEN"));

        // A name defined twice offers both places; choosing the second goes there.
        Caret(7, 2);
        QTest::keyClick(Current().focusProxy(), Qt::Key_F12);
        QTRY_VERIFY(m_window->findChild<QMenu *>(QStringLiteral("definitionChoices")));
        auto *menu = m_window->findChild<QMenu *>(QStringLiteral("definitionChoices"));
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->actions().size(), 2);
        QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("main.asm:9   twice nop"));
        menu->actions().at(1)->trigger();
        menu->close();
        QCOMPARE(Selection().StartLine, 8);

        // Back twice: to the "twice" on line 7, then to the Ctrl+click on line 5.
        QTest::keyClick(Current().focusProxy(), Qt::Key_Left, Qt::AltModifier);
        QTRY_COMPARE(Selection().StartLine, 7);
        QTest::keyClick(Current().focusProxy(), Qt::Key_Left, Qt::AltModifier);
        QTRY_COMPARE(Selection().StartLine, 5);

        // A name without a definition says so and stays.
        Caret(5, 2); // "sta", an instruction
        QTest::keyClick(Current().focusProxy(), Qt::Key_F12);
        QTRY_COMPARE(m_window->findChild<QLabel *>(QStringLiteral("panelMessage"))->text(),
                     QStringLiteral("No definition of sta found."));
        QCOMPARE(CurrentName(), QStringLiteral("main.asm"));
    }

    void hoverShowsValuesOfTheLastSuccessfulBuild() {
        Write(QStringLiteral("game.asm"), " include \"defs.inc\"\n"
                                          "SCREEN equ $0c00\n"
                                          "big = -2\n"
                                          " org $1000\n"
                                          "start lda #0\n"
                                          " sta SCREEN\n"
                                          " sta border\n");
        Write(QStringLiteral("defs.inc"), DefsSource);
        Start(Path(QStringLiteral("game.asm")));
        Navigation &navigation = m_window->Navigator();
        const int game = Docs().Current();
        auto hover = [&](int index, int line, int column) {
            EditorControl *editor = Docs().Editor(index);
            emit editor->Hovered(editor, {line, column});
            return editor->TipText();
        };

        // No build yet: nothing.
        QCOMPARE(hover(game, 5, 6), QString());
        QCOMPARE(Assemble(QStringLiteral("game.asm")), 0);
        QVERIFY(navigation.Values().Remember(Path(QStringLiteral("game.asm"))));
        QCOMPARE(hover(game, 5, 6), QStringLiteral("SCREEN = $0c00 (3072)"));
        QCOMPARE(hover(game, 4, 2), QStringLiteral("start = $1000 (4096)"));
        QCOMPARE(hover(game, 2, 1), QStringLiteral("big = $fffe (-2)"));
        QCOMPARE(hover(game, 5, 2), QString()); // sta is no symbol

        // In the include file, opened in a tab of its own, from the build that read it.
        m_window->Documents().NewDocument(true);
        QVERIFY(m_window->LoadFile(Path(QStringLiteral("defs.inc"))));
        QCOMPARE(hover(Docs().Current(), 0, 2), QStringLiteral("border = $ff19 (65305)"));

        // A failed build leaves the values of the last successful one.
        Write(QStringLiteral("game.asm"), "SCREEN equ $0d00\n bogus\n");
        QCOMPARE(Assemble(QStringLiteral("game.asm")), 3);
        QVERIFY(!navigation.Values().Remember(Path(QStringLiteral("game.asm"))));
        QCOMPARE(hover(game, 5, 6), QStringLiteral("SCREEN = $0c00 (3072)"));
    }

    void valueTexts() {
        const std::pair<int32_t, const char *> cases[] = {
            {0, "$0000 (0)"},           {65535, "$ffff (65535)"},       {-32768, "$8000 (-32768)"},
            {70000, "$00011170 (70000)"}, {-40000, "$ffff63c0 (-40000)"},
        };
        for (const auto &[value, text] : cases)
            QCOMPARE(ValueText(value), QLatin1String(text));
        QCOMPARE(DebugFileFor(QStringLiteral("/w/My.Game.ASM")), QStringLiteral("/w/my.game.dbg"));
    }
};

IDE_TEST_MAIN(NavigationTest)
#include "ide_navigation.moc"
