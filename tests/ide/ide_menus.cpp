// The main window with its editing tools: menus, toolbar, view options, Edit commands, keys bound
// in a shortcut file, AutoCode snippets, the font and the colour dialog.

#include "TestSupport.h"

#include "AssemblerLanguage.h"
#include "ColorScheme.h"
#include "DocumentManager.h"
#include "EditingModules.h"
#include "frmColors.h"
#include "frmEdit.h"
#include "platform/EditorControl.h"
#include "platform/FindReplaceDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

namespace {

// Each binding is one "key = command" line, and several lines exercise edge cases. F9 appears
// twice, so one press runs AddComment twice. Z is a printable key with no modifier. F11 names a
// command that does not exist. The toolbar tooltip and boundKeysRunTheirCommands depend on these
// exact lines.
const QByteArray Shortcuts = "CTRL+S = Save\n"
                             "CTRL+W = CloseCurrent\n"
                             "CTRL+Q = Exit\n"
                             "CTRL+K = AddComment\n"
                             "CTRL+SHIFT+K = RemoveComment\n"
                             "F9 = AddComment\n"
                             "F9 = AddComment\n"
                             "Z = AddComment\n"
                             "F11 = NoSuchCommand\n";

// A key with modifiers, as the desktop sends it: nothing printable comes with it.
void Chord(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // The events are built without a text argument, so only the key code and the modifiers reach
    // the handler. sendEvent delivers each event synchronously before returning.
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget, &release);
}

// Separators become "-", so an expected list can show the layout of a menu as well as its
// captions.
QStringList Captions(const QMenu *menu) {
    QStringList captions;
    for (const QAction *action : menu->actions())
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return captions;
}

} // namespace

// A Qt Test class over the private WindowFixture, which supplies Start, Trigger, Editor, Docs,
// Store/Stored and the scripted m_prompts. Each slot below runs as one test between init and
// cleanup.
class MenusTest : public QObject, private WindowFixture {
    Q_OBJECT
private:
    // The window with the real editing tools, reading the given files in place of the shipped ones.
    frmEdit &Start(const QByteArray &shortcuts = Shortcuts, const QByteArray &autocode = QByteArray()) {
        // The shortcut file is always written into the test folder, so every window reads the
        // bindings given here.
        const QString shortcutFile = Write(QStringLiteral("shortcut.ini"), shortcuts);
        // A null array (the default) points the loader at a file that is never written. A non-null
        // empty array writes an empty file. The "missing" and "empty" rows of
        // autoCodeMenuHiddenWithoutSnippets rely on this difference.
        const QString autocodeFile = autocode.isNull() ? Path(QStringLiteral("missing.ini"))
                                                       : Write(QStringLiteral("autocode.ini"), autocode);
        StartupModules modules;
        AddEditingModules(modules);
        // The shipped loaders are kept and only their path argument is replaced, so the file is
        // parsed as usual. The lambdas capture by value because they outlive this call.
        auto loadShortcuts = modules.LoadShortcuts;
        modules.LoadShortcuts = [=](frmEdit &window, const QString &) { loadShortcuts(window, shortcutFile); };
        auto loadAutoCode = modules.LoadAutoCode;
        modules.LoadAutoCode = [=](frmEdit &window, const QString &) { loadAutoCode(window, autocodeFile); };
        // No file is given, yet the tests go straight on to use Editor(0), so the window opens
        // with one document.
        return WindowFixture::Start(QString(), modules);
    }

    // Keys go to the focus proxy, the widget that really takes keyboard input for an editor.
    QWidget *Keys(int index) { return Editor(index).focusProxy(); }
    // findChild answers null for an unknown object name, and the tests dereference the result
    // without checking.
    QMenu *Menu(const char *name) { return m_window->findChild<QMenu *>(QLatin1String(name)); }

private slots:
    void init() { NewFolder(true); }

    void cleanup() {
        // Fails the test if any prompt went unanswered by the script. For this reason, tests queue
        // an Answer before each Close of a modified document.
        QCOMPARE(m_prompts.Unscripted, 0);
        CloseAll();
    }

    // The text after a tab in a caption is only a hint. The loop at the end checks that only New
    // and Open carry real QAction shortcuts, so every other key must come through the shortcut
    // file.
    void menuTreeAndToolbar() {
        frmEdit &window = Start();
        QStringList titles;
        for (const QAction *menu : window.menuBar()->actions())
            titles << menu->text();
        QCOMPARE(titles, (QStringList{QStringLiteral("&File"), QStringLiteral("&Edit"), QStringLiteral("&View"),
                                      QStringLiteral("&AutoCode"), QStringLiteral("&Compile"),
                                      QStringLiteral("&Help")}));
        QCOMPARE(Captions(Menu("mnuFile")),
                 (QStringList{QStringLiteral("&New"), QStringLiteral("&Open..."), QStringLiteral("&Close\tCtrl+W"),
                              QStringLiteral("&Save\tCtrl+S"), QStringLiteral("Save &As..."), QStringLiteral("-"),
                              QStringLiteral("&Versioning"), QStringLiteral("-"), QStringLiteral("E&xit\tCtrl+Q")}));
        QCOMPARE(Captions(Menu("mnuEdit")),
                 (QStringList{QStringLiteral("&Undo\tAlt+Bksp"), QStringLiteral("-"), QStringLiteral("Cu&t\tCtrl+X"),
                              QStringLiteral("&Copy\tCtrl+C"), QStringLiteral("&Paste\tCtrl+V"),
                              QStringLiteral("Select All"), QStringLiteral("-"), QStringLiteral("&Find\tCtrl+F"),
                              QStringLiteral("Find &Next\tF3"), QStringLiteral("Find Pre&vious\tShift+F3"),
                              QStringLiteral("&Replace\tCtrl+Alt+F3"), QStringLiteral("-"),
                              QStringLiteral("C&onvert to PETSCII\t"), QStringLiteral("&Generate sine\t")}));
        QCOMPARE(Captions(Menu("mnuView")),
                 (QStringList{QStringLiteral("&Menu bar"), QStringLiteral("&Toolbar"), QStringLiteral("Toolbar Te&xt"),
                              QStringLiteral("&Status bar"), QStringLiteral("&Build output"), QStringLiteral("-"),
                              QStringLiteral("Select &Colors..."),
                              QStringLiteral("Select &Font...")}));
        // Only New and Open bind keys of their own.
        for (QAction *action : window.findChildren<QAction *>())
            if (action != Action("mnuFileNew") && action != Action("mnuFileOpen"))
                QVERIFY2(action->shortcut().isEmpty(), qPrintable(action->objectName()));

        // Each entry joins the tooltip and the icon text with '|'. The Comment Block tooltip lists
        // every key bound to AddComment in file order with no separator, so the duplicated F9
        // shows twice: Ctrl+K, F9, F9, Z.
        QStringList tips;
        for (const QAction *button : window.findChild<QToolBar *>(QStringLiteral("Toolbar1"))->actions())
            tips << button->toolTip() + QLatin1Char('|') + button->iconText();
        QCOMPARE(tips, (QStringList{QStringLiteral("New|New"), QStringLiteral("Open|Open"),
                                    QStringLiteral("Close Ctrl+W|Close"), QStringLiteral("Save Ctrl+S|Save"),
                                    QStringLiteral("Undo|Undo"), QStringLiteral("Run |Run"),
                                    QStringLiteral("Comment Block Ctrl+KF9F9Z|Comment"),
                                    QStringLiteral("Uncomment Block Shift+Ctrl+K|Uncomment")}));
    }

    void viewOptionsCoverEveryMenu() {
        // A snippet is supplied because the AutoCode menu is visible only when snippets exist.
        // Without one, the first loop would fail on mnuAutoCodeRoot.
        frmEdit &window = Start(Shortcuts, "[Loop]\n\tdex\n");
        const char *menus[] = {"mnuFile", "mnuEdit", "mnuView", "mnuAutoCodeRoot", "mnuCompile", "mnuHelp"};
        window.ApplyViewOptions();
        for (const char *menu : menus)
            QVERIFY2(Menu(menu)->menuAction()->isVisible(), menu);
        // Hiding the menu bar also hides every top-level menu action, and triggering the action
        // again shows them all.
        Trigger("mnuViewMenubar");
        QVERIFY(!window.menuBar()->isVisible());
        for (const char *menu : menus)
            QVERIFY2(!Menu(menu)->menuAction()->isVisible(), menu);
        // New and Open keep their keys.
        QTest::keyClick(Keys(0), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(Docs().Count(), 2);
        Trigger("mnuViewMenubar");
        for (const char *menu : menus)
            QVERIFY2(Menu(menu)->menuAction()->isVisible(), menu);
    }

    void autoCodeMenu() {
        // The file uses CRLF line ends and a "; snippets" line before the first header. The header
        // "A & B" shows as "A && B" because a single & in a QAction caption marks a mnemonic.
        Start(Shortcuts, "; snippets\r\n[Loop]\r\n\tldx #0\r\nloop\tdex\r\n[A & B]\r\n\tnop\r\n");
        QCOMPARE(Captions(Menu("mnuAutoCodeRoot")), (QStringList{QStringLiteral("Loop"), QStringLiteral("A && B")}));
        QVERIFY(Menu("mnuAutoCodeRoot")->menuAction()->isVisible());

        Editor(0).SetText(QStringLiteral("\tlda #1\n\tSELECTED\n"));
        Editor(0).SetSelection({1, 1, 1, 9}, false);
        Trigger("mnuAutoCode0");
        // The body of the first header replaces the selection, and the file's CRLF line ends come
        // out as LF.
        QCOMPARE(Editor(0).Text(), QStringLiteral("\tlda #1\n\tldx #0\nloop\tdex\n"));
        // One Undo restores the old text, so the insertion is a single undo step.
        Trigger("mnuEditUndo");
        QCOMPARE(Editor(0).Text(), QStringLiteral("\tlda #1\n\tSELECTED\n"));

        // No document open: nothing happens.
        Editor(0).SetText(QString());
        // The document was modified by SetText, so Close asks a question, and No is queued as its
        // answer. With no document left, the second snippet inserts nothing.
        m_prompts.Answers << Prompts::Answer::No;
        Trigger("mnuFileClose");
        Trigger("mnuAutoCode1");
        QCOMPARE(Editor(0).Text(), QString());
    }

    // Three rows are tested: no file at all, an empty file, and a body with no [header]. Each must
    // hide the AutoCode menu while the bar itself stays visible.
    void autoCodeMenuHiddenWithoutSnippets_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("no header") << QByteArray("\tnop\n");
    }
    void autoCodeMenuHiddenWithoutSnippets() {
        QFETCH(QByteArray, file);
        frmEdit &window = Start(Shortcuts, file);
        QVERIFY(window.menuBar()->isVisible());
        QVERIFY(!Menu("mnuAutoCodeRoot")->menuAction()->isVisible());
        QVERIFY(Menu("mnuFile")->menuAction()->isVisible());
    }

    void editCommands() {
        Start();
        Editor(0).SetText(QStringLiteral("one\ntwo\nthree"));
        Trigger("mnuSelectAll");
        const Range all = Editor(0).GetSelection(true);
        // The end column 5 is the length of "three", the last line.
        QCOMPARE((QList<int>{all.StartLine, all.StartColumn, all.EndLine, all.EndColumn}), (QList<int>{0, 0, 2, 5}));
        Trigger("mnuEditCut");
        QCOMPARE(Editor(0).Text(), QString());
        Trigger("mnuEditPaste");
        Trigger("mnuEditPaste");
        // The second paste lands right after the first with no line break, so "three" runs into
        // "one".
        QCOMPARE(Editor(0).Text(), QStringLiteral("one\ntwo\nthreeone\ntwo\nthree"));

        // Inputs are consumed in order: "2" for the first GotoLine and an empty answer for the
        // second.
        m_prompts.Inputs << QStringLiteral("2") << QString();
        m_window->GotoLine();
        QCOMPARE(Editor(0).SelectedText(), QStringLiteral("threeone"));
        QCOMPARE(m_prompts.Log.last().Title, QStringLiteral("Go to Line"));
        QCOMPARE(m_prompts.Log.last().Text, QStringLiteral("Line Number?|"));
        m_window->GotoLine(); // cancelled: line 0
        QCOMPARE(Editor(0).SelectedText(), QStringLiteral("one"));

        Trigger("mnuEditFind");
        auto *find = m_window->findChild<FindReplaceDialog *>();
        QVERIFY(find && find->isVisible());
        find->hide();

        // With no document open, every Edit command does nothing and asks nothing.
        m_prompts.Answers << Prompts::Answer::No;
        Trigger("mnuFileClose");
        // The prompt count is taken here; each command after it must add no prompt.
        const int asked = m_prompts.Log.size();
        for (const char *name : {"mnuEditUndo", "mnuEditCut", "mnuEditCopy", "mnuEditPaste", "mnuSelectAll",
                                 "mnuEditFind", "mnuEditFindNext", "mnuEditFindPrevious", "mnuEditReplace"})
            Trigger(name);
        m_window->GotoLine();
        QCOMPARE(m_prompts.Log.size(), asked);
        QVERIFY(!find->isVisible());
        QCOMPARE(Editor(0).Text(), QStringLiteral("one\ntwo\nthreeone\ntwo\nthree"));
    }

    void boundKeysRunTheirCommands() {
        frmEdit &window = Start();
        Editor(0).SetText(QStringLiteral("lda\n"));
        Editor(0).SetSelection({0, 1, 0, 1}, false);
        // The caret sits after the "l" of "lda". The text is unchanged right after the key because
        // the command is queued. QTRY_COMPARE spins the event loop until it runs.
        Chord(Keys(0), Qt::Key_K, Qt::ControlModifier);
        // The command runs after the key event, not inside it.
        QCOMPARE(Editor(0).Text(), QStringLiteral("lda\n"));
        QTRY_COMPARE(Editor(0).Text(), QStringLiteral(";lda\n"));
        // Exactly the bound modifiers.
        Chord(Keys(0), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_COMPARE(Editor(0).Text(), QStringLiteral("lda\n"));
        // Every binding of a key runs.
        QTest::keyClick(Keys(0), Qt::Key_F9);
        QTRY_COMPARE(Editor(0).Text(), QStringLiteral(";;lda\n"));
        // The key reaches the editor as well.
        Editor(0).SetText(QStringLiteral("x\n"));
        Editor(0).SetSelection({0, 1, 0, 1}, false);
        // Z runs AddComment and is also typed at the caret after "x", which gives ";xz".
        QTest::keyClick(Keys(0), Qt::Key_Z);
        QTRY_COMPARE(Editor(0).Text(), QStringLiteral(";xz\n"));

        // The unknown command name is reported in the window title.
        QTest::keyClick(Keys(0), Qt::Key_F11);
        QTRY_COMPARE(window.windowTitle(), QStringLiteral("Unknown command: 'NoSuchCommand'"));

        // A document closed by a key in its own editor.
        Trigger("mnuFileNew");
        // Ctrl+W in the second document's own editor closes that document, and the first becomes
        // current again.
        Chord(Keys(1), Qt::Key_W, Qt::ControlModifier);
        QTRY_COMPARE(Docs().Count(), 1);
        QCOMPARE(Docs().Current(), 0);
    }

    void editKeysWorkInEveryEditor() {
        Start();
        Trigger("mnuFileNew");
        QTest::keyClicks(Keys(1), QStringLiteral("lda lda"));
        // One Alt+Backspace undoes all of the typed "lda lda" at once.
        QTest::keyClick(Keys(1), Qt::Key_Backspace, Qt::AltModifier);
        QCOMPARE(Editor(1).Text(), QString());
        QTest::keyClicks(Keys(1), QStringLiteral("ab ab"));
        // Several find dialogs may exist as children, so the one left visible after Ctrl+F is
        // taken.
        Chord(Keys(1), Qt::Key_F, Qt::ControlModifier);
        FindReplaceDialog *find = nullptr;
        for (FindReplaceDialog *dialog : m_window->findChildren<FindReplaceDialog *>())
            if (dialog->isVisible())
                find = dialog;
        QVERIFY(find);
        find->findChild<QLineEdit *>()->setText(QStringLiteral("ab"));
        find->hide();
        // From the start of "ab ab", F3 selects the first "ab" and a second F3 the other one.
        // Shift+F3 returns to the first.
        Editor(1).SetSelection({0, 0, 0, 0}, false);
        QTest::keyClick(Keys(1), Qt::Key_F3);
        QCOMPARE(Editor(1).SelectedText(), QStringLiteral("ab"));
        const int first = Editor(1).GetSelection(true).StartColumn;
        QTest::keyClick(Keys(1), Qt::Key_F3);
        QVERIFY(Editor(1).GetSelection(true).StartColumn != first);
        QTest::keyClick(Keys(1), Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(Editor(1).GetSelection(true).StartColumn, first);
    }

    void fontDialog() {
        Start();
        Trigger("mnuFileNew");
        QFont chosen(QStringLiteral("Courier New"));
        chosen.setPointSizeF(10.5);
        chosen.setBold(true);
        chosen.setUnderline(true); // no effects are offered: underline keeps its value
        m_prompts.Fonts << chosen;
        Trigger("mnuViewSelectFont");
        // The dialog opens with FixedSys at 8 points, even though nothing is stored yet.
        QCOMPARE(m_prompts.FontPresets[0].family(), QStringLiteral("FixedSys"));
        QCOMPARE(m_prompts.FontPresets[0].pointSizeF(), 8.0);
        // The chosen font reaches both open documents.
        for (int i : {0, 1}) {
            QCOMPARE(Editor(i).Font().Name, QStringLiteral("Courier New"));
            QCOMPARE(Editor(i).Font().Size, 10.5);
            QVERIFY(Editor(i).Font().Bold && !Editor(i).Font().Underline);
        }
        // Values are stored as text, with booleans written as "True" or "False".
        QCOMPARE(Stored(QStringLiteral("FontName")), QStringLiteral("Courier New"));
        QCOMPARE(Stored(QStringLiteral("FontSize")), QStringLiteral("10.5"));
        QCOMPARE(Stored(QStringLiteral("FontBold")), QStringLiteral("True"));
        QCOMPARE(Stored(QStringLiteral("FontItalic")), QStringLiteral("False"));
        QCOMPARE(Stored(QStringLiteral("FontUnderline")), QStringLiteral("False"));
        QCOMPARE(Stored(QStringLiteral("FontStrikethrough")), QStringLiteral("False"));

        // Sizes are held from 6 to 20.
        for (const auto &[asked, size] : {std::pair{30.0, 20.0}, std::pair{4.0, 6.0}}) {
            chosen.setPointSizeF(asked);
            m_prompts.Fonts << chosen;
            Trigger("mnuViewSelectFont");
            QCOMPARE(Editor(1).Font().Size, size);
            QCOMPARE(Stored(QStringLiteral("FontSize")), QString::number(size));
        }
        // Cancel changes nothing.
        Trigger("mnuViewSelectFont");
        QCOMPARE(Editor(0).Font().Size, 6.0);
        QCOMPARE(Stored(QStringLiteral("FontSize")), QStringLiteral("6"));
    }

    void storedColorsAtStartUp() {
        // Each stored value tests a different case. The -1 for keywords becomes navy at start-up.
        // 255 is used as it stands. "abc" is read as 0. The -1 for the string background becomes
        // the palette Base colour. 16777216, one past 0xFFFFFF, is passed over.
        Store(QStringLiteral("ClrKeyword"), QStringLiteral("-1"));
        Store(QStringLiteral("ClrComment"), QStringLiteral("255"));
        Store(QStringLiteral("ClrText"), QStringLiteral("abc"));
        Store(QStringLiteral("ClrStringBk"), QStringLiteral("-1"));
        Store(QStringLiteral("ClrNumber"), QStringLiteral("16777216"));
        Start();
        // A fresh EditorControl shows the number colour that applies when no value is taken from
        // the settings.
        const int untouched = EditorControl().GetColor(ClrClassNumber);
        QCOMPARE(Editor(0).GetColor(ClrClassKeyword), 0x800000); // navy, not the system colour
        QCOMPARE(Editor(0).GetColor(ClrClassComment), 255);
        QCOMPARE(Editor(0).GetColor(ClrClassText), 0);
        QCOMPARE(Editor(0).GetColor(ClrClassStringBk), RgbFromColor(QApplication::palette().color(QPalette::Base)));
        QCOMPARE(Editor(0).GetColor(ClrClassNumber), untouched);
        // Later documents colour alike.
        Trigger("mnuFileNew");
        // A new document gets the assembler language together with the stored colours.
        QCOMPARE(Editor(1).Language(), AssemblerLanguageName);
        QCOMPARE(Editor(1).GetColor(ClrClassComment), 255);
    }

    void colorDialog() {
        Store(QStringLiteral("ClrKeyword"), QStringLiteral("-1"));
        Start();
        Trigger("mnuFileNew");
        // The palette's Text colour is packed the same way the editors report colours, so the two
        // can be compared.
        const int systemText = RgbFromColor(QApplication::palette().color(QPalette::Text));
        // These are row indices in the colour dialog.
        const int keywords = 4, keywordsBk = 5, numbers = 6, strings = 10;
        {
            frmColors dialog(*m_window);
            dialog.show();
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Colors"));
            // Unstored rows show the first editor's colours, boxes clear; a stored -1 the system colour.
            QCOMPARE(dialog.RowColor(numbers), Editor(0).GetColor(ClrClassNumber));
            QVERIFY(!dialog.RowCheck(numbers)->isChecked());
            QCOMPARE(dialog.RowColor(keywords), systemText);
            QVERIFY(dialog.RowCheck(keywords)->isChecked());
            QVERIFY(!dialog.findChild<QCheckBox *>(QStringLiteral("CheckBookmarks"))->isVisible());
            QVERIFY(dialog.findChild<QCheckBox *>(QStringLiteral("CheckKeywordsBk"))->isVisible());
            QVERIFY(!dialog.findChild<QLabel *>(QStringLiteral("LabelWindows"))->isVisible());

            // Clicking a row label picks its colour; the system colour checks the box.
            m_prompts.Colors << QColor(1, 2, 3) << QColor::fromRgb(QApplication::palette().color(QPalette::Text).rgb());
            QTest::mouseClick(dialog.RowLabel(strings), Qt::LeftButton);
            // QColor(1, 2, 3) packs to 0x030201, with red in the lowest byte.
            QCOMPARE(dialog.RowColor(strings), 0x030201);
            // The colour prompt is opened with the row's current colour.
            QCOMPARE(m_prompts.ColorPresets[0], ColorFromRgb(Editor(0).GetColor(ClrClassString)));
            QTest::mouseClick(dialog.RowLabel(numbers), Qt::LeftButton);
            QVERIFY(dialog.RowCheck(numbers)->isChecked());
            QTest::mouseClick(dialog.RowLabel(strings), Qt::LeftButton); // cancelled
            QCOMPARE(dialog.RowColor(strings), 0x030201);
            QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("ExampleStrings"))->palette().color(QPalette::WindowText),
                     QColor(1, 2, 3));

            dialog.findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
            QVERIFY(!dialog.isVisible());
            // OK stores 0x030201 in decimal. A checked box stores -1, and the keyword row, still
            // checked, keeps -1.
            QCOMPARE(Stored(QStringLiteral("ClrString")), QString::number(0x030201));
            QCOMPARE(Stored(QStringLiteral("ClrNumber")), QStringLiteral("-1"));
            QCOMPARE(Stored(QStringLiteral("ClrKeyword")), QStringLiteral("-1"));
            for (int i : {0, 1}) {
                QCOMPARE(Editor(i).GetColor(ClrClassString), 0x030201);
                // After OK, a stored -1 for keywords gives the system text colour in the editors,
                // not the navy applied at start-up.
                QCOMPARE(Editor(i).GetColor(ClrClassKeyword), systemText);
            }
        }
        {
            frmColors dialog(*m_window);
            dialog.show();
            // Default writes these values to the settings at once, without OK. The editors take
            // them as well.
            dialog.findChild<QPushButton *>(QStringLiteral("Default"))->click();
            const std::pair<const char *, QString> stored[] = {
                {"ClrKeyword", QStringLiteral("8388608")}, {"ClrComment", QStringLiteral("32768")},
                {"ClrNumber", QStringLiteral("0")},        {"ClrText", QStringLiteral("0")},
                {"ClrOperator", QStringLiteral("255")},    {"ClrString", QStringLiteral("8388736")},
                {"ClrKeywordBk", QStringLiteral("-1")},    {"ClrWindow", QStringLiteral("-1")},
                {"ClrBookmark", QStringLiteral("-1")},
            };
            for (const auto &[key, value] : stored)
                QCOMPARE(Stored(QLatin1String(key)), value);
            QVERIFY(dialog.RowCheck(keywordsBk)->isChecked());
            QCOMPARE(Editor(1).GetColor(ClrClassKeyword), 0x800000);
        }
    }

    // Cancel is clicked from a timer because the dialog opens modally inside Trigger. The
    // zero-delay timer fires from the dialog's own event loop.
    void colorDialogFromTheMenuActivatesTheWindow() {
        Start();
        Trigger("mnuFileNew");
        QCOMPARE(Docs().Current(), 1);
        Store(QStringLiteral("ClrComment"), QStringLiteral("123"));
        QTimer::singleShot(0, [] {
            auto *dialog = qobject_cast<frmColors *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->findChild<QPushButton *>(QStringLiteral("CancelButton"))->click();
        });
        Trigger("mnuViewSelectColors");
        // Opening the dialog from the menu moves the current document from 1 to 0.
        QCOMPARE(Docs().Current(), 0);
        // The value 123 stored by hand stays as it is and never reaches the editor, because Cancel
        // applies nothing.
        QCOMPARE(Stored(QStringLiteral("ClrComment")), QStringLiteral("123")); // Cancel stores nothing
        QVERIFY(Editor(0).GetColor(ClrClassComment) != 123);
    }
};

// The moc include is needed because a Q_OBJECT class is declared in this .cpp file.
IDE_TEST_MAIN(MenusTest)
#include "ide_menus.moc"
