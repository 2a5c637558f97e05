// The main window driven as a user would: actions, keys and mouse; checked by what a user sees
// (tabs, captions, status texts), files on disk and the settings store.

#include "TestSupport.h"

#include "DocumentManager.h"
#include "frmEdit.h"
#include "platform/EditorControl.h"
#include "tabButtonBorder.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <QWindow>

// Each test slot starts the editor window through the fixture's Start, drives it by actions, keys
// and mouse, and scripts its dialogs by queuing replies on m_prompts (Inputs for file names,
// Answers for questions, Files for the open dialog). It then checks the results in m_prompts.Log,
// on the widgets and in the stored settings.
class FrmEditTest : public QObject, private WindowFixture {
    Q_OBJECT
private:
    // Closes the window as its close box does; answers whether it closed.
    bool CloseWindow() {
        // close() goes through the window's own close handling, so unsaved-document questions are
        // asked and may cancel the close.
        m_window->close();
        // A cancelled close leaves the window shown, so visibility is the answer.
        return !m_window->isVisible();
    }

    QWidget *Client() { return m_window->centralWidget(); }
    // The toolbar is looked up by object name, so a renamed toolbar makes this return null.
    QToolBar *Toolbar() { return m_window->findChild<QToolBar *>(QStringLiteral("Toolbar1")); }

    // Keys go to the editor's focus proxy, the widget that really receives typing, so they count
    // as user edits and set the modified mark.
    void Type(int index, const QString &text) { QTest::keyClicks(Editor(index).focusProxy(), text); }

    // Collects every tab's name in index order; an untitled tab contributes an empty string.
    QStringList TabNames() {
        QStringList names;
        for (int i = 0; i < Docs().Count(); ++i)
            names << Docs().TabName(i);
        return names;
    }

private slots:
    // Runs before each test function, so every test begins from fresh fixture state.
    void init() { NewFolder(true); }

    // QtTest runs this after each test function, even a failed one; the prompt check comes before
    // CloseAll so a test that left a dialog unscripted still fails.
    void cleanup() {
        QCOMPARE(m_prompts.Unscripted, 0);
        CloseAll();
    }

    // Start with no stored settings: a maximised window, one empty untitled document, default font
    // and view options, and no dialogs.
    void startsWithAnEmptyStore() {
        frmEdit &window = Start();
        QVERIFY(window.isMaximized());
        QCOMPARE(window.windowTitle(), QStringLiteral("(untitled) - Marlinde"));
        QCOMPARE(Docs().Count(), 1);
        QCOMPARE(Docs().Current(), 0);
        QVERIFY(Docs().Tab(0)->isVisible() && Docs().Tab(0)->Selected());
        QVERIFY(Editor(0).isVisible());
        QCOMPARE(Editor(0).Text(), QString());
        const EditorFont font = Editor(0).Font();
        QCOMPARE(font.Name, QStringLiteral("FixedSys"));
        QCOMPARE(font.Size, 8.0);
        QVERIFY(!font.Bold && !font.Italic && !font.Underline && !font.Strikethrough);
        QVERIFY(!Action("mnuFileVersioning")->isChecked());
        QVERIFY(Action("mnuViewMenubar")->isChecked() && window.menuBar()->isVisible());
        QVERIFY(Action("mnuViewToolbar")->isChecked() && Toolbar()->isVisible());
        QVERIFY(!Action("mnuViewToolbarText")->isChecked());
        QVERIFY(!Action("mnuViewStatusbar")->isChecked());
        QVERIFY(!window.findChild<QStatusBar *>(QStringLiteral("StatusBar1"))->isVisible());
        // Eight toolbar actions exist only after a start-up that ran to the end;
        // unreadableStoredValueStopsStartUp sees none.
        QCOMPARE(Toolbar()->actions().size(), 8);
        QVERIFY(m_prompts.Log.isEmpty());

        // Closing writes options to Marlinde.ini and the placement to marlinde.ini. Both are read
        // back as strings, and flags are stored as "0" or "1".
        QVERIFY(CloseWindow());
        QCOMPARE(Stored(QStringLiteral("Marlinde.ini"), QStringLiteral("Options/Versioning")), QStringLiteral("0"));
        QCOMPARE(Stored(QStringLiteral("Marlinde.ini"), QStringLiteral("Options/MenuBar")), QStringLiteral("1"));
        QCOMPARE(Stored(QStringLiteral("Marlinde.ini"), QStringLiteral("Options/ToolBar")), QStringLiteral("1"));
        QCOMPARE(Stored(QStringLiteral("Marlinde.ini"), QStringLiteral("Options/ToolBarText")), QStringLiteral("0"));
        QCOMPARE(Stored(QStringLiteral("Marlinde.ini"), QStringLiteral("Options/StatusBar")), QStringLiteral("0"));
        // State "2" is maximised and "0" is normal, as windowPlacementIsRestored shows.
        QCOMPARE(Stored(QStringLiteral("marlinde.ini"), QStringLiteral("frmEdit_state")), QStringLiteral("2"));
        // The normal bounds of a window never shown normal are its first size.
        QCOMPARE(Stored(QStringLiteral("marlinde.ini"), QStringLiteral("frmEdit_width")), QStringLiteral("11880"));
        // At 15 twips per pixel, 11880 by 8310 twips is 792 by 554 pixels, the size that
        // placementOffEveryScreenComesBack expects when no size is stored.
        QCOMPARE(Stored(QStringLiteral("marlinde.ini"), QStringLiteral("frmEdit_height")), QStringLiteral("8310"));
        // The log is checked again after the close because closing is the step that would ask
        // about unsaved changes.
        QVERIFY(m_prompts.Log.isEmpty()); // nothing was modified, nothing asked
    }

    // Each row stores one option before start-up; the test checks only that option's effect and
    // that a new document inherits the font.
    void storedOptionsAreApplied_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // Both 9.75 and 10.5 come out as 10.0, so the stored size is not simply cut down to a
        // whole number.
        QTest::newRow("size 9.75 as 10") << "FontSize"
                                         << "9.75";
        QTest::newRow("size 10.5 as 10") << "FontSize"
                                         << "10.5";
        // "True" and "1" are both read as set flags.
        QTest::newRow("underline") << "FontUnderline"
                                   << "True";
        QTest::newRow("bold as a number") << "FontBold"
                                          << "1";
        QTest::newRow("face") << "FontName"
                              << "Courier New";
        QTest::newRow("status bar") << "StatusBar"
                                    << "1";
        QTest::newRow("versioning") << "Versioning"
                                    << "1";
    }
    void storedOptionsAreApplied() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        Store(key, value);
        Start();
        const EditorFont font = Editor(0).Font();
        // Only the branch for the row's key runs, and each branch checks that key alone; the bold
        // and underline branches also check that the other flag stayed off.
        if (key == QLatin1String("FontSize"))
            QCOMPARE(font.Size, 10.0);
        else if (key == QLatin1String("FontUnderline"))
            QVERIFY(font.Underline && !font.Bold);
        else if (key == QLatin1String("FontBold"))
            QVERIFY(font.Bold && !font.Underline);
        else if (key == QLatin1String("FontName"))
            QCOMPARE(font.Name, value);
        else if (key == QLatin1String("StatusBar"))
            QVERIFY(m_window->findChild<QStatusBar *>(QStringLiteral("StatusBar1"))->isVisible());
        else
            QVERIFY(Action("mnuFileVersioning")->isChecked());
        // New documents start with editor 0's font.
        Trigger("mnuFileNew");
        // The new document is index 1, and its font matches editor 0's whatever option the row
        // changed.
        QCOMPARE(Editor(1).Font().Size, font.Size);
        QCOMPARE(Editor(1).Font().Name, font.Name);
        QCOMPARE(Editor(1).Font().Underline, font.Underline);
    }

    // Language and colours are set only on editor 0 by the start-up hooks, yet a new document has
    // them too, so new editors copy editor 0.
    void newDocumentsStartAsCopiesOfDocumentZero() {
        LanguageDefinition language;
        language.Keywords = QStringLiteral("NOP");
        // The language must be registered before Start, because the hook selects it by name during
        // start-up.
        EditorControl::RegisterLanguage(QStringLiteral("Copy Test"), language);
        StartupModules modules;
        modules.RegisterAssemblerLanguage = [](frmEdit &, EditorControl &first, int) {
            first.SetLanguage(QStringLiteral("Copy Test"));
        };
        modules.ApplyStoredColors = [](frmEdit &, EditorControl &first) {
            first.SetColor(ClrClassKeyword, 0x123456);
            first.SetColor(ClrClassWindow, 0xABCDEF);
        };
        Start(QString(), modules);
        Trigger("mnuFileNew");
        QCOMPARE(Editor(1).Language(), QStringLiteral("Copy Test"));
        QCOMPARE(Editor(1).GetColor(ClrClassKeyword), 0x123456);
        QCOMPARE(Editor(1).GetColor(ClrClassWindow), 0xABCDEF);
        // The new editor takes the same place as editor 0, as only one of them is shown at a time.
        QCOMPARE(Editor(1).geometry(), Editor(0).geometry());

        // A path without a folder is its own name.
        Docs().SetTabFile(1, QStringLiteral("plain.asm"));
        QCOMPARE(Docs().TabName(1), QStringLiteral("plain.asm"));
        Docs().SetTabFile(1, QStringLiteral("/src/a&b.asm"));
        QCOMPARE(Docs().TabName(1), QStringLiteral("a&b.asm"));
        // The button shows "&&" so that Qt draws a literal "&" rather than treating it as a
        // mnemonic marker.
        QCOMPARE(Docs().Tab(1)->findChild<QAbstractButton *>()->text(), QStringLiteral("a&&b.asm"));
        // Indexes outside the documents, negative or past the end, give an empty string rather
        // than failing.
        QCOMPARE(Docs().TabName(-1), QString());
        QCOMPARE(Docs().TabPath(7), QString());
    }

    // An unreadable stored value ("perhaps" for a flag) shows one warning and ends start-up early.
    // The window still shows, but later steps such as building the toolbar and loading LastFile
    // never run.
    void unreadableStoredValueStopsStartUp() {
        const QString file = Write(QStringLiteral("a.asm"), "rts\n");
        Store(QStringLiteral("LastFile"), file, QStringLiteral("Main"));
        Store(QStringLiteral("FontItalic"), QStringLiteral("perhaps"));
        frmEdit &window = Start();
        QCOMPARE(m_prompts.Log.size(), 1);
        // The title and text are compared exactly as the window reports the error.
        QCOMPARE(m_prompts.Log[0].Title, QStringLiteral("13"));
        QCOMPARE(m_prompts.Log[0].Text, QStringLiteral("Type mismatch"));
        QVERIFY(m_prompts.Log[0].MessageIcon == Prompts::Icon::Warning);
        // The window opens as far as it got: no toolbar buttons, no file.
        QVERIFY(window.isVisible());
        QVERIFY(Toolbar()->actions().isEmpty());
        QCOMPARE(Docs().TabPath(0), QString());
    }

    // The start-up hooks record the order they are called in; the key hook records, for each key,
    // whether it came from editor 0, plus its code and shift value.
    void startUpStepsOfOtherModulesRunInOrder() {
        Store(QStringLiteral("AssemblerType"), QStringLiteral("2"));
        QStringList steps;
        QList<QList<int>> keys;
        StartupModules modules;
        modules.RegisterAssemblerLanguage = [&](frmEdit &window, EditorControl &first, int choice) {
            // The language hook receives editor 0 itself, not a copy.
            QCOMPARE(&first, window.Documents().Editor(0));
            steps << QStringLiteral("language %1").arg(choice);
        };
        modules.ApplyStoredColors = [&](frmEdit &, EditorControl &) { steps << QStringLiteral("colours"); };
        modules.LoadAutoCode = [&](frmEdit &, const QString &path) { steps << path; };
        modules.LoadShortcuts = [&](frmEdit &, const QString &path) { steps << path; };
        modules.ShortcutText = [&](const QString &command) {
            steps << QStringLiteral("text ") + command;
            return command == QLatin1String("Save") ? QStringLiteral("Ctrl+S") : QString();
        };
        modules.KeyDown = [&](frmEdit &window, EditorControl &editor, int code, int shift) {
            keys << QList<int>{window.Documents().Editor(0) == &editor, code, shift};
        };
        Start(QString(), modules);

        const QString folder = frmEdit::ProgramFolder();
        // Language, colours, auto-code file and shortcut file come first and in this order; both
        // files are read from the program folder.
        QCOMPARE(steps.mid(0, 4),
                 (QStringList{QStringLiteral("language 0"), QStringLiteral("colours"),
                              folder + QStringLiteral("autocode.ini"), folder + QStringLiteral("shortcut.ini")}));
        // The stored AssemblerType of 2 checks mnuCompileR2, while the language hook received
        // choice 0, as the first step shows.
        QVERIFY(Action("mnuCompileR2")->isChecked());
        QVERIFY(Action("mnuCompileRunWith0")->isChecked());
        // The Save command's shortcut text is asked of the ShortcutText hook by name.
        QVERIFY(steps.contains(QStringLiteral("text Save")));

        // Menu text is caption, tab, then the hook's shortcut text. An empty answer still leaves
        // the trailing tab, as for Close and Exit.
        QCOMPARE(Action("mnuFileSave")->text(), QStringLiteral("&Save\tCtrl+S"));
        QCOMPARE(Action("mnuFileClose")->text(), QStringLiteral("&Close\t"));
        QCOMPARE(Action("mnuFileExit")->text(), QStringLiteral("E&xit\t"));
        // Undo shows "Alt+Bksp" although the hook answered empty for every command but Save, so
        // this text does not come from the hook.
        QCOMPARE(Action("mnuEditUndo")->text(), QStringLiteral("&Undo\tAlt+Bksp"));
        // Tooltips drop the "&" and join caption and shortcut with a blank, which stays even when
        // the shortcut is empty.
        QCOMPARE(Action("mnuFileSave")->toolTip(), QStringLiteral("Save Ctrl+S"));
        QCOMPARE(Action("mnuFileClose")->toolTip(), QStringLiteral("Close "));
        QCOMPARE(Action("tbCommentBlock")->toolTip(), QStringLiteral("Comment Block "));

        // Ctrl+F7 in editor 0 reaches the KeyDown hook as {1, 118, 2}: the first value says the
        // editor is editor 0, then the code and shift value the window passes on.
        QTest::keyClick(Editor(0).focusProxy(), Qt::Key_F7, Qt::ControlModifier);
        QCOMPARE(keys.last(), (QList<int>{1, 118, 2}));
    }

    // Each row gives the command-line argument, the stored LastFile and which file, if any, is
    // expected open; an empty "loaded" means an untitled document.
    void fileNamedOnTheCommandLine_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("lastFile");
        QTest::addColumn<QString>("loaded");
        QTest::newRow("path with blanks") << "my file.asm"
                                          << "last.asm"
                                          << "my file.asm";
        // "my" names no existing file, so the stored LastFile is opened instead.
        QTest::newRow("absent file falls back to LastFile") << "my"
                                                            << "last.asm"
                                                            << "last.asm";
        // The argument "." names the working folder, which exists but is no file, so it too falls
        // back to LastFile.
        QTest::newRow("a folder is no file") << "."
                                             << "last.asm"
                                             << "last.asm";
        QTest::newRow("none") << ""
                              << "last.asm"
                              << "last.asm";
        // When LastFile is also unusable, start-up gives one untitled document and shows no
        // dialog.
        QTest::newRow("LastFile gone") << ""
                                       << "gone.asm"
                                       << "";
        QTest::newRow("LastFile a folder") << ""
                                           << "."
                                           << "";
    }
    void fileNamedOnTheCommandLine() {
        QFETCH(QString, argument);
        QFETCH(QString, lastFile);
        QFETCH(QString, loaded);
        Write(QStringLiteral("my file.asm"), "; named\n");
        Write(QStringLiteral("last.asm"), "; last\n");
        // LastFile is stored as a full path under the fixture folder, in section Main.
        Store(QStringLiteral("LastFile"), Path(lastFile), QStringLiteral("Main"));
        Start(argument);
        QVERIFY(m_prompts.Log.isEmpty());
        if (loaded.isEmpty()) {
            QCOMPARE(Docs().TabPath(0), QString());
            QCOMPARE(Editor(0).Text(), QString());
            QCOMPARE(m_window->windowTitle(), QStringLiteral("(untitled) - Marlinde"));
        } else {
            QCOMPARE(Docs().TabPath(0), Path(loaded));
            QCOMPARE(Docs().TabName(0), loaded);
            QCOMPARE(m_window->windowTitle(), loaded + QStringLiteral(" - Marlinde"));
            // A loaded file reports "Opened " and its full path in the message panel.
            QCOMPARE(Panel("panelMessage")->text(), QStringLiteral("Opened ") + Path(loaded));
        }
        QVERIFY(CloseWindow());
        // A loaded file becomes the new LastFile. When nothing was loaded the stored value stays
        // as it was, even a missing file or a folder.
        QCOMPARE(Stored(QStringLiteral("Marlinde.ini"), QStringLiteral("Main/LastFile")),
                 loaded.isEmpty() ? Path(lastFile) : Path(loaded));
    }

    // Normal placement is stored in twips, 15 per pixel: left 100, top 80, width 600 and height
    // 400 pixels become 1500, 1200, 9000 and 6000.
    void windowPlacementIsRestored() {
        frmEdit &first = Start();
        QVERIFY(first.isMaximized());
        first.setWindowState(Qt::WindowNoState);
        first.setGeometry(100, 80, 600, 400);
        // QTRY waits because geometry changes reach the window through the event loop.
        QTRY_COMPARE(first.geometry(), QRect(100, 80, 600, 400));
        QVERIFY(CloseWindow());
        QCOMPARE(Stored(QStringLiteral("marlinde.ini"), QStringLiteral("frmEdit_state")), QStringLiteral("0"));
        QCOMPARE(Stored(QStringLiteral("marlinde.ini"), QStringLiteral("frmEdit_left")), QStringLiteral("1500"));
        QCOMPARE(Stored(QStringLiteral("marlinde.ini"), QStringLiteral("frmEdit_top")), QStringLiteral("1200"));
        QCOMPARE(Stored(QStringLiteral("marlinde.ini"), QStringLiteral("frmEdit_width")), QStringLiteral("9000"));
        QCOMPARE(Stored(QStringLiteral("marlinde.ini"), QStringLiteral("frmEdit_height")), QStringLiteral("6000"));

        frmEdit &second = Start();
        QVERIFY(!second.isMaximized());
        // The second start reads those twips back to the same pixel rectangle, in normal state.
        QCOMPARE(second.geometry(), QRect(100, 80, 600, 400));
        // Closed maximised: it opens maximised with the same normal bounds.
        second.setWindowState(Qt::WindowMaximized);
        QTRY_VERIFY(second.isMaximized());
        QVERIFY(CloseWindow());
        QCOMPARE(Stored(QStringLiteral("marlinde.ini"), QStringLiteral("frmEdit_state")), QStringLiteral("2"));
        // Closing maximised still stores the width 9000 of the normal bounds, not the maximised
        // size.
        QCOMPARE(Stored(QStringLiteral("marlinde.ini"), QStringLiteral("frmEdit_width")), QStringLiteral("9000"));
        frmEdit &third = Start();
        QVERIFY(third.isMaximized());
        // normalGeometry is where the window returns when restored, so the normal bounds survive a
        // maximised session.
        QCOMPARE(third.normalGeometry(), QRect(100, 80, 600, 400));
    }

    // Stored placements that lie off every screen must come back fully on the window's screen at
    // the size given, which is 600 by 400 pixels for 9000 by 6000 twips.
    void placementOffEveryScreenComesBack_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<QRect>("stored"); // twips
        QTest::addColumn<QSize>("size");   // pixels
        // 150000 by 120000 twips is 10000 by 8000 pixels, past the right and bottom edges.
        QTest::newRow("beyond the right and bottom edges") << 0 << QRect(150000, 120000, 9000, 6000) << QSize(600, 400);
        QTest::newRow("left of and above the screen") << 0 << QRect(-60000, -45000, 9000, 6000) << QSize(600, 400);
        QTest::newRow("maximised, normal bounds elsewhere") << 2 << QRect(150000, 0, 9000, 6000) << QSize(600, 400);
        // A zero width and height fall back to the first size, 11880 by 8310 twips or 792 by 554
        // pixels.
        QTest::newRow("no size: the first size") << 0 << QRect(1500, 1500, 0, 0) << QSize(792, 554);
    }
    void placementOffEveryScreenComesBack() {
        QFETCH(int, state);
        QFETCH(QRect, stored);
        QFETCH(QSize, size);
        {
            QSettings placement(Path(QStringLiteral("config/marlinde.ini")), QSettings::IniFormat);
            placement.setValue(QStringLiteral("frmEdit_state"), QString::number(state));
            placement.setValue(QStringLiteral("frmEdit_left"), QString::number(stored.x()));
            placement.setValue(QStringLiteral("frmEdit_top"), QString::number(stored.y()));
            placement.setValue(QStringLiteral("frmEdit_width"), QString::number(stored.width()));
            placement.setValue(QStringLiteral("frmEdit_height"), QString::number(stored.height()));
        }
        frmEdit &window = Start();
        QCOMPARE(window.isMaximized(), state == 2);
        // For a maximised window the stored rectangle applies to its normal bounds, so those are
        // what must fit.
        const QRect normal = window.isMaximized() ? window.normalGeometry() : window.geometry();
        QCOMPARE(normal.size(), size);
        QVERIFY2(window.screen()->availableGeometry().contains(normal),
                 qPrintable(QStringLiteral("%1,%2").arg(normal.x()).arg(normal.y())));
    }

    // State "1" is stored, and the window starts minimised; restoring it must give the same layout
    // a normal start would.
    void closedMinimisedLaysOutWhenRestored() {
        {
            QSettings placement(Path(QStringLiteral("config/marlinde.ini")), QSettings::IniFormat);
            placement.setValue(QStringLiteral("frmEdit_state"), QStringLiteral("1"));
            placement.setValue(QStringLiteral("frmEdit_left"), QStringLiteral("1500"));
            placement.setValue(QStringLiteral("frmEdit_top"), QStringLiteral("1500"));
            placement.setValue(QStringLiteral("frmEdit_width"), QStringLiteral("9000"));
            placement.setValue(QStringLiteral("frmEdit_height"), QStringLiteral("6000"));
        }
        frmEdit &window = Start();
        QVERIFY(window.isMinimized());
        // Shown although minimised, as on a display without window manager: laid out at once.
        QVERIFY(window.windowHandle()->isExposed());
        QTRY_COMPARE(Toolbar()->width(), Client()->width());
        window.setWindowState(Qt::WindowNoState);
        QTRY_VERIFY(!window.isMinimized());
        // The whole window is laid out: a full toolbar, a tab of its width, an editor below.
        QTRY_COMPARE(Toolbar()->width(), Client()->width());
        // One tab is 3000 twips, 200 pixels; less 30 twips (2 pixels) gives 198.
        QCOMPARE(Docs().Tab(0)->width(), 198); // 3000 twips less 30
        const QRect editor = Editor(0).geometry();
        // The editor keeps 2 pixels on each side: in layoutFollowsTheViewOptions a 792-pixel
        // client gives a width of 788 at x 2.
        QCOMPARE(editor.width(), Client()->width() - 4);
        QVERIFY(editor.top() > Docs().Tab(0)->geometry().bottom());
        QVERIFY(editor.height() > Client()->height() / 2);
    }

    // New, type, then save: Save on an untitled document asks for a name, Save As proposes the
    // current path, and an existing target is replaced only on Yes.
    void newTypeAndSave() {
        frmEdit &window = Start();
        // Ctrl+N is sent to the editor, so the shortcut must work while the editor has focus.
        QTest::keyClick(Editor(0).focusProxy(), Qt::Key_N, Qt::ControlModifier); // the menu's own key
        QCOMPARE(Docs().Count(), 2);
        QCOMPARE(Docs().Current(), 1);
        QVERIFY(Docs().Tab(1)->Selected() && !Docs().Tab(0)->Selected());
        QVERIFY(Editor(1).isVisible() && !Editor(0).isVisible());
        QCOMPARE(Panel("panelMessage")->text(), QStringLiteral("New file created."));
        QCOMPARE(window.windowTitle(), QStringLiteral("(untitled) - Marlinde"));

        Type(1, QStringLiteral("lda #1"));
        QCOMPARE(Panel("panelModified")->text(), QStringLiteral("*"));
        QCOMPARE(Panel("panelModified")->toolTip(), QStringLiteral("Modified"));

        // Cancel saves nothing.
        m_prompts.Inputs << QString();
        Trigger("mnuFileSave");
        QCOMPARE(m_prompts.Log.last().Title, QStringLiteral("Save"));
        // The prompt text carries the question and the proposed name, joined by "|".
        QCOMPARE(m_prompts.Log.last().Text, QStringLiteral("Enter filename:|untitled.asm"));
        QCOMPARE(Panel("panelModified")->text(), QStringLiteral("*"));
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList());

        // Blanks around the entered name are trimmed; the blank inside it stays, and the file
        // lands in the fixture folder.
        m_prompts.Inputs << QStringLiteral("  prog one.asm ");
        Trigger("mnuFileSave");
        const QString saved = Path(QStringLiteral("prog one.asm"));
        // The file holds exactly the typed text, with no line end added.
        QCOMPARE(ReadAll(saved), QByteArray("lda #1"));
        QCOMPARE(Panel("panelMessage")->text(), saved + QStringLiteral(" saved."));
        QCOMPARE(window.windowTitle(), QStringLiteral("prog one.asm - Marlinde"));
        QCOMPARE(Docs().TabName(1), QStringLiteral("prog one.asm"));
        QCOMPARE(Docs().TabPath(1), saved);
        QCOMPARE(Panel("panelModified")->text(), QString());
        QCOMPARE(Panel("panelModified")->toolTip(), QStringLiteral("Unmodified"));

        // A titled document saves without a question.
        Type(1, QStringLiteral("x"));
        // Remembering the log length shows that the second Save added no prompt.
        const int asked = m_prompts.Log.size();
        Trigger("mnuFileSave");
        QCOMPARE(m_prompts.Log.size(), asked);
        QCOMPARE(ReadAll(saved), QByteArray("lda #1x"));

        // Save As proposes the full path; an existing name is overwritten only on Yes.
        const QString other = Write(QStringLiteral("other.asm"), "old");
        m_prompts.Inputs << other;
        // The existing name leads to a question; No leaves both that file and the document's path
        // unchanged.
        m_prompts.Answers << Prompts::Answer::No;
        Trigger("mnuFileSaveAs");
        QCOMPARE(m_prompts.Texts(QStringLiteral("input")).last(), QStringLiteral("Enter filename:|") + saved);
        QCOMPARE(m_prompts.Texts(QStringLiteral("question")).last(),
                 QStringLiteral("A file with this name already exists.\r\nOverwrite file?"));
        QCOMPARE(ReadAll(other), QByteArray("old"));
        QCOMPARE(Docs().TabPath(1), saved);
        m_prompts.Inputs << other;
        m_prompts.Answers << Prompts::Answer::Yes;
        Trigger("mnuFileSaveAs");
        QCOMPARE(ReadAll(other), QByteArray("lda #1x"));
        QCOMPARE(Docs().TabPath(1), other);
    }

    // A save into a missing folder shows a warning, leaves the document untitled and keeps its
    // modified mark.
    void failedSaveIsReportedAndKeepsTheDocument() {
        Start();
        Type(0, QStringLiteral("keep me"));
        m_prompts.Inputs << Path(QStringLiteral("no such folder/x.asm"));
        Trigger("mnuFileSave");
        QCOMPARE(m_prompts.Log.last().Kind, QStringLiteral("message"));
        QVERIFY(m_prompts.Log.last().MessageIcon == Prompts::Icon::Warning);
        QCOMPARE(Docs().TabPath(0), QString());
        QCOMPARE(Panel("panelModified")->text(), QStringLiteral("*"));
        // Closing still asks, and a failed save on Yes keeps the document open.
        m_prompts.Inputs << Path(QStringLiteral("no such folder/x.asm"));
        m_prompts.Answers << Prompts::Answer::Yes;
        Trigger("mnuFileClose");
        QCOMPARE(Docs().Current(), 0);
        QCOMPARE(Editor(0).Text(), QStringLiteral("keep me"));
    }

    // Save checks the file on disk against what this document last read or wrote. It asks only
    // when the bytes differ, and skips the question for a file that is gone.
    void savingOverAFileChangedOnDiskAsksFirst() {
        const QString file = Write(QStringLiteral("g.asm"), "one\n");
        Store(QStringLiteral("LastFile"), file, QStringLiteral("Main"));
        Start();
        // Compares the file's bytes with the editor text in UTF-8, which is what a save should
        // have written.
        auto saved = [&](int index) { return ReadAll(file) == Editor(index).Text().toUtf8(); };
        Type(0, QStringLiteral("A"));
        Trigger("mnuFileSave"); // the file is as loaded: no question
        QVERIFY(m_prompts.Log.isEmpty());
        QVERIFY(saved(0));

        // Rewriting the file with the same bytes raises no question, so a write alone, without
        // changed bytes, does not count as a change.
        Write(QStringLiteral("g.asm"), Editor(0).Text().toUtf8()); // written again, the same bytes
        Type(0, QStringLiteral("a"));
        Trigger("mnuFileSave");
        QVERIFY(m_prompts.Log.isEmpty());
        QVERIFY(saved(0));

        // Different bytes on disk raise the question. No leaves the other program's text and keeps
        // the modified mark.
        Write(QStringLiteral("g.asm"), "theirs\n"); // another program writes it
        Type(0, QStringLiteral("B"));
        m_prompts.Answers << Prompts::Answer::No;
        Trigger("mnuFileSave");
        QCOMPARE(m_prompts.Texts(QStringLiteral("question")),
                 QStringList{QStringLiteral("g.asm has been changed on disk.\r\nOverwrite file?")});
        QCOMPARE(ReadAll(file), QByteArray("theirs\n"));
        QCOMPARE(Panel("panelModified")->text(), QStringLiteral("*"));
        m_prompts.Answers << Prompts::Answer::Yes;
        Trigger("mnuFileSave");
        QVERIFY(saved(0));

        // The same file in a second tab: once the first tab has saved, the second one asks, and a
        // Close whose save is declined keeps the document.
        m_prompts.Files << file;
        Trigger("mnuFileOpen");
        Docs().SelectTab(0);
        Type(0, QStringLiteral("C"));
        Trigger("mnuFileSave");
        // Still two questions, the No and the Yes above: tab 0 saves over its own last save
        // without asking.
        QCOMPARE(m_prompts.Texts(QStringLiteral("question")).size(), 2);
        QVERIFY(saved(0));
        Docs().SelectTab(1);
        Type(1, QStringLiteral("D"));
        // Yes answers "Save changes?" and No answers the changed-on-disk question, so nothing is
        // written and the Close is called off.
        m_prompts.Answers << Prompts::Answer::Yes << Prompts::Answer::No;
        Trigger("mnuFileClose");
        QCOMPARE(m_prompts.Texts(QStringLiteral("question")).mid(2),
                 (QStringList{QStringLiteral("g.asm has been modified.\r\nSave changes?"),
                              QStringLiteral("g.asm has been changed on disk.\r\nOverwrite file?")}));
        QVERIFY(saved(0));
        QCOMPARE(Docs().Count(), 2);
        // Tab 1 is still open, with the "D" typed at its start.
        QVERIFY(Editor(1).Text().startsWith(QLatin1Char('D')));

        // A file removed meanwhile is written again without a question.
        QVERIFY(QFile::remove(file));
        Trigger("mnuFileSave");
        QCOMPARE(m_prompts.Texts(QStringLiteral("question")).size(), 4);
        QVERIFY(saved(1));
    }

    void openDocument() {
        Start();
        const QString file = Write(QStringLiteral("a.asm"), "\tlda #1\r\n\trts\r\n");
        m_prompts.Files << file;
        Trigger("mnuFileOpen");
        QCOMPARE(m_prompts.Log.last().Title, QStringLiteral("Open source file"));
        // The filter text lists name and pattern pairs, separated by "|".
        QCOMPARE(m_prompts.Log.last().Text, QStringLiteral("Assembler Files|*.asm;*.in|All Files|*.*"));
        QCOMPARE(Docs().Count(), 2);
        QCOMPARE(Docs().Current(), 1);
        QCOMPARE(Editor(1).GetLineText(1), QStringLiteral("\trts"));
        QCOMPARE(Docs().TabPath(1), file);
        QCOMPARE(Panel("panelMessage")->text(), QStringLiteral("Opened ") + file);
        // A successful open also updates LastFile.
        QCOMPARE(m_window->LastFile(), file);

        // The same file again opens a further document.
        m_prompts.Files << file;
        Trigger("mnuFileOpen");
        QCOMPARE(TabNames(), (QStringList{QString(), QStringLiteral("a.asm"), QStringLiteral("a.asm")}));

        // An empty reply from the open dialog counts as cancel and opens nothing.
        m_prompts.Files << QString(); // cancelled
        Trigger("mnuFileOpen");
        QCOMPARE(Docs().Count(), 3);

        // A folder cannot be read: reported, and no document is opened for it.
        m_prompts.Files << m_dir->path();
        Trigger("mnuFileOpen");
        QCOMPARE(m_prompts.Log.last().Kind, QStringLiteral("message"));
        QVERIFY(m_prompts.Log.last().Text.contains(m_dir->path()));
        QCOMPARE(Docs().Count(), 3);
        QCOMPARE(Docs().Current(), 2);
    }

    // Four files open as tabs 0 to 3. Closing tab 1 shifts tabs 2 and 3 down with their selection,
    // modified state and text intact.
    void closingMovesTheLaterDocumentsDown() {
        QStringList files;
        for (int i = 0; i < 4; ++i)
            files << Write(QStringLiteral("f%1.asm").arg(i), QStringLiteral("f%1 line 0\nline 1\n").arg(i).toUtf8());
        Store(QStringLiteral("LastFile"), files[0], QStringLiteral("Main"));
        Start();
        for (int i = 1; i < 4; ++i) {
            m_prompts.Files << files[i];
            Trigger("mnuFileOpen");
        }
        Editor(2).SetSelection({1, 1, 1, 3}, false);
        Type(3, QStringLiteral("!"));
        QVERIFY(Docs().IsModified(3));

        Docs().SelectTab(1);
        Trigger("mnuFileClose");
        QCOMPARE(TabNames(),
                 (QStringList{QStringLiteral("f0.asm"), QStringLiteral("f2.asm"), QStringLiteral("f3.asm")}));
        QCOMPARE(Docs().TabPath(2), files[3]);
        // After closing tab 1, the document that followed it, now at index 1, becomes current.
        QCOMPARE(Docs().Current(), 1);
        QVERIFY(Editor(1).isVisible() && Docs().Tab(1)->Selected());
        // The selection moved with its document from index 2 to 1.
        QCOMPARE(Editor(1).SelectedText(), QStringLiteral("in"));
        QVERIFY(Docs().IsModified(2) && !Docs().IsModified(1));
        QCOMPARE(Editor(2).GetLineText(0), QStringLiteral("!f3 line 0"));
        QCOMPARE(Panel("panelMessage")->text(), QStringLiteral("Closed."));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("f2.asm - Marlinde"));

        // The last of several: the one before it becomes current.
        Docs().SelectTab(2);
        m_prompts.Answers << Prompts::Answer::No;
        Trigger("mnuFileClose");
        QCOMPARE(m_prompts.Log.last().Title, QStringLiteral("Close"));
        QCOMPARE(m_prompts.Log.last().Text, QStringLiteral("f3.asm has been modified.\r\nSave changes?"));
        QCOMPARE(ReadAll(files[3]), QByteArray("f3 line 0\nline 1\n")); // No discards the change
        QCOMPARE(Docs().Current(), 1);

        // The two remaining documents are unmodified, so they close without questions and nothing
        // is left open.
        Trigger("mnuFileClose");
        Trigger("mnuFileClose");
        QCOMPARE(Docs().Current(), -1);
        // Tab 0's widget still exists but is hidden, and Current() gives -1 when no document is
        // open.
        QVERIFY(Docs().Tab(0)->isHidden());
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Marlinde"));
        QCOMPARE(Panel("panelMessage")->text(), QStringLiteral("No open files."));
        // Nothing to act on: the commands do nothing and ask nothing.
        const int asked = m_prompts.Log.size();
        // With no document open, each of these commands does nothing, and so does moving to the
        // next tab; none of them asks anything.
        for (const char *action :
             {"mnuFileClose", "mnuFileSave", "mnuFileSaveAs", "mnuEditUndo", "tbCommentBlock", "tbUncommentBlock"})
            Trigger(action);
        Docs().GotoNextTab();
        QCOMPARE(m_prompts.Log.size(), asked);
        QCOMPARE(Docs().Current(), -1);

        // New after everything was closed brings back a single untitled document at index 0.
        Trigger("mnuFileNew");
        QCOMPARE(Docs().Count(), 1);
        QCOMPARE(Docs().Current(), 0);
        QVERIFY(Docs().Tab(0)->isVisible());
        QCOMPARE(Editor(0).Text(), QString());
        QCOMPARE(Docs().TabName(0), QString());
        QCOMPARE(m_window->windowTitle(), QStringLiteral("(untitled) - Marlinde"));
    }

    // Four modified untitled documents; closing the window asks from the last document back to the
    // first and stops at the first Cancel.
    void shutdownAsksFromTheLastDocumentToTheFirst() {
        Start();
        for (int i = 1; i < 4; ++i)
            Trigger("mnuFileNew");
        for (int i = 0; i < 4; ++i)
            Type(i, QStringLiteral("text %1").arg(i));
        Docs().SelectTab(0);

        m_prompts.Inputs << QStringLiteral("three.asm");
        // Document 3 answers Yes and is saved as three.asm, document 2 answers No and is dropped,
        // document 1 answers Cancel, which stops the close with documents 0 and 1 left.
        m_prompts.Answers << Prompts::Answer::Yes << Prompts::Answer::No << Prompts::Answer::Cancel;
        QVERIFY(!CloseWindow());
        QCOMPARE(m_prompts.Texts(QStringLiteral("question")),
                 QStringList(3, QStringLiteral("This file has been modified.\r\nSave changes?")));
        QCOMPARE(ReadAll(Path(QStringLiteral("three.asm"))), QByteArray("text 3"));
        QCOMPARE(Docs().Count(), 2);
        QCOMPARE(Docs().Current(), 1);
        QCOMPARE(Editor(1).Text(), QStringLiteral("text 1"));
        // A cancelled close stores no placement: frmEdit_state is still unset.
        QCOMPARE(Stored(QStringLiteral("marlinde.ini"), QStringLiteral("frmEdit_state")), QString());

        // Documents 1 and 0 are discarded with No, giving five questions in all, and only now is
        // the placement stored.
        m_prompts.Answers << Prompts::Answer::No << Prompts::Answer::No;
        QVERIFY(CloseWindow());
        QCOMPARE(m_prompts.Texts(QStringLiteral("question")).size(), 5);
        QCOMPARE(Stored(QStringLiteral("marlinde.ini"), QStringLiteral("frmEdit_state")), QStringLiteral("2"));
    }

    // Exit goes through the same close path: Cancel keeps the window, and a save that gets no name
    // keeps it too.
    void exitClosesLikeTheCloseBox() {
        Start();
        Type(0, QStringLiteral("x"));
        m_prompts.Answers << Prompts::Answer::Cancel;
        Trigger("mnuFileExit");
        QVERIFY(m_window->isVisible());
        // Yes, then no name given: nothing was saved, so nothing is closed.
        m_prompts.Answers << Prompts::Answer::Yes;
        m_prompts.Inputs << QString();
        Trigger("mnuFileExit");
        QVERIFY(m_window->isVisible());
        QCOMPARE(Editor(0).Text(), QStringLiteral("x"));
        m_prompts.Answers << Prompts::Answer::No;
        Trigger("mnuFileExit");
        QVERIFY(!m_window->isVisible());
    }

    // The caret position is stored under the file's name in section Main as "line:column",
    // 0-based, and applied when that file is loaded as LastFile.
    void caretEntries_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::newRow("enough lines") << 20 << "12:5" << 12 << 5;
        QTest::newRow("exactly 13 lines") << 13 << "12:5" << 12 << 5;
        QTest::newRow("too few lines") << 12 << "12:5" << 0 << 0;
        QTest::newRow("no colon") << 20 << "12" << 0 << 0;
        QTest::newRow("column past the end") << 20 << "3:99" << 3 << 9;
    }
    void caretEntries() {
        QFETCH(int, lines);
        QFETCH(QString, entry);
        QFETCH(int, line);
        QFETCH(int, column);
        QByteArrayList text;
        for (int i = 0; i < lines; ++i)
            text << QByteArray("line ") + QByteArray::number(i).rightJustified(4, '0');
        const QString file = Write(QStringLiteral("sub/big.asm"), text.join('\n'));
        // The key is the file name alone, without "sub/".
        Store(QStringLiteral("big.asm"), entry, QStringLiteral("Main"));
        Store(QStringLiteral("LastFile"), file, QStringLiteral("Main"));
        Start();
        const Range caret = Editor(0).GetSelection(true);
        QCOMPARE((QList<int>{caret.StartLine, caret.StartColumn, caret.EndLine, caret.EndColumn}),
                 (QList<int>{line, column, line, column}));
    }

    void closingStoresTheCaret() {
        const QString file = Write(QStringLiteral("c.asm"), "a\nbcdef\n");
        Store(QStringLiteral("LastFile"), file, QStringLiteral("Main"));
        Start();
        Editor(0).SetSelection({1, 4, 1, 2}, false);
        Trigger("mnuFileNew");
        Docs().SelectTab(0);
        Trigger("mnuFileClose");
        QCOMPARE(Stored(QStringLiteral("Marlinde.ini"), QStringLiteral("Main/c.asm")), QStringLiteral("1:2"));
        // Closing an untitled document adds no key; the file then holds only these four keys.
        Trigger("mnuFileClose"); // untitled: no entry
        QCOMPARE(QSettings(Path(QStringLiteral("config/Marlinde.ini")), QSettings::IniFormat).allKeys(),
                 (QStringList{QStringLiteral("Main/LastFile"), QStringLiteral("Main/c.asm"),
                              QStringLiteral("Options/AssemblerType"), QStringLiteral("Options/EmulatorType")}));
    }

    // With versioning on, each save writes the next numbered file beside the source and adds ";
    // Version: n" to the first line. The loaded file itself stays untouched.
    void versioningSavesNumberedFiles() {
        // The folder name already holds "_v9" and ".asm", yet the first numbered file is
        // game_v1.asm, so the number is taken from the file name only.
        const QString file = Write(QStringLiteral("src_v9.asm.d/game.asm"), "; demo\n\trts\n");
        Store(QStringLiteral("Versioning"), QStringLiteral("1"));
        Store(QStringLiteral("LastFile"), file, QStringLiteral("Main"));
        Start();
        const QString folder = QFileInfo(file).path() + QLatin1Char('/');

        Trigger("mnuFileSave");
        // "; Version: 1" is appended to the first line "; demo" of the saved text.
        QCOMPARE(ReadAll(folder + QStringLiteral("game_v1.asm")), QByteArray("; demo; Version: 1\n\trts\n"));
        QCOMPARE(ReadAll(file), QByteArray("; demo\n\trts\n"));
        QCOMPARE(Docs().TabName(0), QStringLiteral("game_v1.asm"));
        QCOMPARE(m_window->LastFile(), folder + QStringLiteral("game_v1.asm"));

        Trigger("mnuFileSave");
        QCOMPARE(ReadAll(folder + QStringLiteral("game_v2.asm")), QByteArray("; demo; Version: 2\n\trts\n"));

        // An existing versioned name is overwritten only on Yes; No saves nothing.
        Write(QStringLiteral("src_v9.asm.d/game_v3.asm"), "older");
        m_prompts.Answers << Prompts::Answer::No;
        Trigger("mnuFileSave");
        QCOMPARE(ReadAll(folder + QStringLiteral("game_v3.asm")), QByteArray("older"));
        // The declined save has still changed the editor's first line to version 3, and the
        // document is left modified under its old name.
        QCOMPARE(Editor(0).GetLineText(0), QStringLiteral("; demo; Version: 3"));
        QCOMPARE(Panel("panelModified")->text(), QStringLiteral("*"));
        QCOMPARE(Docs().TabName(0), QStringLiteral("game_v2.asm"));

        // The declined name holds other work: the next start opens the last one written.
        QCOMPARE(m_window->LastFile(), folder + QStringLiteral("game_v2.asm"));
        // The remaining question is "Save changes?" for the modified document, and No closes
        // without saving.
        QVERIFY(CloseWindowAnswering(Prompts::Answer::No));
        QCOMPARE(Stored(QStringLiteral("Marlinde.ini"), QStringLiteral("Main/LastFile")),
                 folder + QStringLiteral("game_v2.asm"));
        QCOMPARE(Stored(QStringLiteral("Marlinde.ini"), QStringLiteral("Options/Versioning")), QStringLiteral("1"));
    }

    // 40 tabs of 900 twips (60 pixels) each, 2 pixels apart, start at x = i * 60 + 2, so tab 39 at
    // x 2342 lies past the 792-pixel client.
    void fortyTabsRunPastTheEdge() {
        frmEdit &window = Start();
        window.setWindowState(Qt::WindowNoState);
        window.resize(792, 500);
        QTRY_COMPARE(Client()->width(), 792); // 11880 twips
        for (int i = 1; i < 40; ++i)
            Trigger("mnuFileNew");
        const int top = Toolbar()->height() + 2;
        for (int i : {0, 1, 13, 39})
            QCOMPARE(Docs().Tab(i)->geometry(), QRect(i * 60 + 2, top, 58, 24)); // w = 900 twips
        QVERIFY(Docs().Tab(39)->x() > Client()->width());

        QCOMPARE(Docs().Current(), 39);
        // GotoNextTab wraps from the last tab to 0, and GotoPrevTab wraps from 0 to the last.
        Docs().GotoNextTab();
        QCOMPARE(Docs().Current(), 0);
        Docs().GotoPrevTab();
        QCOMPARE(Docs().Current(), 39);
        Docs().GotoPrevTab();
        QCOMPARE(Docs().Current(), 38);
        QCOMPARE(Docs().Tab(0)->geometry(), QRect(2, top, 58, 24)); // the strip never scrolls
    }

    // The tab row and editor sit 2 pixels below the toolbar; hiding the toolbar, adding text under
    // its icons or showing the status bar moves them.
    void layoutFollowsTheViewOptions() {
        frmEdit &window = Start();
        window.setWindowState(Qt::WindowNoState);
        window.resize(792, 500);
        QTRY_COMPARE(Client()->width(), 792);
        int top = Toolbar()->height() + 2;
        QCOMPARE(Docs().Tab(0)->geometry(), QRect(2, top, 198, 24)); // one tab: 3000 twips wide
        // The editor begins 25 pixels below the tab top and fills the client to its bottom.
        QCOMPARE(Editor(0).geometry(), QRect(2, top + 25, 788, Client()->height() - top - 25));
        QCOMPARE(window.findChild<QFrame *>(QStringLiteral("lineDiv0"))->y(), top + 24);
        QCOMPARE(window.findChild<QFrame *>(QStringLiteral("lineDiv3"))->y(), top + 21);

        // With the toolbar hidden the tabs start at y 0 and the editor at 25.
        Trigger("mnuViewToolbar");
        QCOMPARE(Docs().Tab(0)->y(), 0);
        QCOMPARE(Editor(0).y(), 25);

        Trigger("mnuViewToolbar");
        const int iconsOnly = Toolbar()->height();
        // Text under the icons makes the toolbar taller, and the tab row moves down with it.
        Trigger("mnuViewToolbarText");
        QCOMPARE(Toolbar()->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QVERIFY(Toolbar()->height() > iconsOnly);
        top = Toolbar()->height() + 2;
        QCOMPARE(Docs().Tab(0)->y(), top);
        QCOMPARE(Editor(0).y(), top + 25);

        Trigger("mnuViewStatusbar");
        // The status bar takes the bottom 20 pixels, and the editor now ends just above it.
        QCOMPARE(Editor(0).geometry().bottom() + 1, Client()->height() - 20);
    }

    // A right click on an empty part of the tab row or toolbar opens the View menu, which is how a
    // hidden menu bar can be shown again.
    void mouseOnFreeWindowArea() {
        frmEdit &window = Start();
        Trigger("mnuViewMenubar");
        QVERIFY(!window.menuBar()->isVisible());
        auto *viewMenu = window.findChild<QMenu *>(QStringLiteral("mnuView"));
        // Near the right edge of the tab row, where the single 198-pixel tab does not reach.
        const QPoint free(Client()->width() - 5, Docs().Tab(0)->y() + 5);
        QTest::mouseClick(Client(), Qt::RightButton, {}, free);
        QTRY_VERIFY(viewMenu->isVisible());
        viewMenu->hide();
        QTest::mouseClick(Toolbar(), Qt::RightButton, {}, QPoint(Toolbar()->width() - 5, 5));
        QTRY_VERIFY(viewMenu->isVisible());
        viewMenu->hide();
        Trigger("mnuViewMenubar"); // as chosen from the pop-up
        QVERIFY(window.menuBar()->isVisible());

        // A double click on the same empty area creates a new document.
        QTest::mouseDClick(Client(), Qt::LeftButton, {}, free);
        QCOMPARE(Docs().Count(), 2);
        QCOMPARE(Panel("panelMessage")->text(), QStringLiteral("New file created."));
    }

    void statusPanels() {
        const QString file = Write(QStringLiteral("s.asm"), "a\nb\nc\nd\n");
        Store(QStringLiteral("LastFile"), file, QStringLiteral("Main"));
        Store(QStringLiteral("StatusBar"), QStringLiteral("1"));
        Start();
        Editor(0).SetSelection({3, 1, 2, 0}, true);
        QCOMPARE(Panel("panelLine")->text(), QStringLiteral("2 "));
        // The line, modified and clock panels have fixed widths; the message panel takes the rest,
        // at least 96 pixels.
        QCOMPARE(Panel("panelLine")->width(), 60);
        QCOMPARE(Panel("panelModified")->width(), 20);
        QCOMPARE(Panel("panelClock")->width(), 60);
        QVERIFY(Panel("panelMessage")->width() >= 96);
        QVERIFY(!Panel("panelClock")->text().isEmpty());
        // Only the current document's own changes move the mark; switching documents leaves it.
        Type(0, QStringLiteral("x"));
        Trigger("mnuFileNew");
        QCOMPARE(Panel("panelModified")->text(), QStringLiteral("*"));
        Type(1, QStringLiteral("y"));
        Trigger("mnuEditUndo");
        QCOMPARE(Panel("panelModified")->text(), QString());
        Docs().SelectTab(0);
        QCOMPARE(Panel("panelModified")->text(), QString());
    }

    // Grabs both tabs and reads pixels: the current tab's face and bottom edge use the Base
    // colour, so it opens onto the editor below it.
    void tabsOpenOntoTheSelectedEditor() {
        Start();
        Trigger("mnuFileNew");
        const QImage unselected = Docs().Tab(0)->grab().toImage();
        const QImage selected = Docs().Tab(1)->grab().toImage();
        // Three pixels above the bottom edge of the grabbed tab image.
        const int bottom = unselected.height() - 3;
        const QPalette palette = Docs().Tab(0)->palette();
        // Faces are flat: button face for the others, window colour for the current one.
        QVERIFY(palette.color(QPalette::Button) != palette.color(QPalette::Base));
        for (const QPoint at : {QPoint(unselected.width() / 2, 3), QPoint(unselected.width() / 2, bottom - 3),
                                QPoint(6, unselected.height() / 2)}) {
            QCOMPARE(QColor(unselected.pixel(at)), palette.color(QPalette::Button));
            QCOMPARE(QColor(selected.pixel(at)), palette.color(QPalette::Base));
        }
        QCOMPARE(unselected.pixel(1, bottom), palette.color(QPalette::Dark).rgb());
        QCOMPARE(selected.pixel(1, bottom), palette.color(QPalette::Base).rgb());
        // Only the bottom edge opens; the current tab's left edge keeps the Dark line.
        QCOMPARE(selected.pixel(0, bottom), palette.color(QPalette::Dark).rgb()); // left edge stays

        // Clicking a tab selects its document.
        QTest::mouseClick(Docs().Tab(0)->findChild<QAbstractButton *>(), Qt::LeftButton);
        QCOMPARE(Docs().Current(), 0);
        QVERIFY(Docs().Tab(0)->Selected() && !Docs().Tab(1)->Selected());
    }

    void commentButtonsAndUndo() {
        const QString file = Write(QStringLiteral("c.asm"), "a\n\t;b\nc\n");
        Store(QStringLiteral("LastFile"), file, QStringLiteral("Main"));
        Start();
        Editor(0).SetSelection({0, 0, 2, 0}, false);
        Trigger("tbCommentBlock");
        QCOMPARE(Editor(0).Text(), QStringLiteral(";a\n;\t;b\nc\n"));
        Trigger("tbUncommentBlock");
        QCOMPARE(Editor(0).Text(), QStringLiteral("a\n\t;b\nc\n"));
        // With nothing left to undo from the added marks, uncommenting removes the ";" after the
        // tab, and Undo brings it back.
        Trigger("tbUncommentBlock");
        QCOMPARE(Editor(0).Text(), QStringLiteral("a\n\tb\nc\n"));
        Trigger("mnuEditUndo");
        QCOMPARE(Editor(0).Text(), QStringLiteral("a\n\t;b\nc\n"));

        // A command over several lines is one undo step.
        Editor(0).SetSelection({0, 0, 3, 0}, false);
        Trigger("tbCommentBlock");
        QCOMPARE(Editor(0).Text(), QStringLiteral(";a\n;\t;b\n;c\n"));
        Trigger("mnuEditUndo");
        QCOMPARE(Editor(0).Text(), QStringLiteral("a\n\t;b\nc\n"));
        QCOMPARE(Editor(0).SelectedText(), QStringLiteral("a\n\t;b\nc\n"));
        // Undone from the keyboard, inside the editor, it is one step as well.
        Trigger("tbCommentBlock");
        // Ctrl+Z inside the editor undoes the block in one step too; the selection comes back
        // through the event loop, hence QTRY.
        QTest::keyClick(Editor(0).focusProxy(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Editor(0).Text(), QStringLiteral("a\n\t;b\nc\n"));
        QTRY_COMPARE(Editor(0).SelectedText(), QStringLiteral("a\n\t;b\nc\n"));
    }

    // The open dialog starts in the current document's folder. An untitled document uses the
    // folder last opened from, or an empty folder before any open.
    void openDialogStartsInTheDocumentsFolder() {
        const QString first = Write(QStringLiteral("one/a.asm"), "a\n");
        const QString second = Write(QStringLiteral("two/b.asm"), "b\n");
        Start(); // untitled, nothing opened yet: the working folder
        // Two file names, then two cancels for the last two opens.
        m_prompts.Files << first << second << QString() << QString();
        Trigger("mnuFileOpen");
        QCOMPARE(m_prompts.Log.last().Folder, QString());
        Trigger("mnuFileOpen"); // from a.asm's tab
        QCOMPARE(m_prompts.Log.last().Folder, Path(QStringLiteral("one")));
        Trigger("mnuFileOpen"); // from b.asm's tab
        QCOMPARE(m_prompts.Log.last().Folder, Path(QStringLiteral("two")));
        // From an untitled document: the folder last opened from.
        Docs().SelectTab(0);
        Trigger("mnuFileOpen");
        QCOMPARE(m_prompts.Log.last().Folder, Path(QStringLiteral("two")));
    }

    // A caption too wide for its tab is shortened in the middle with an ellipsis (U+2026), keeping
    // its start and "_v10.asm". Name, path and tooltip stay whole.
    void narrowTabsElideTheirCaptionInTheMiddle() {
        Start();
        const QString name = QStringLiteral("a_rather_long_name_for_a_demo_part_v10.asm");
        const QString path = Path(QStringLiteral("src/") + name);
        Docs().SetTabFile(0, path);
        auto shown = [this] { return Docs().Tab(0)->findChild<QAbstractButton *>()->text(); };
        auto fits = [this, &shown] {
            const auto *face = Docs().Tab(0)->findChild<QAbstractButton *>();
            return face->fontMetrics().horizontalAdvance(shown()) <= Docs().Tab(0)->width() - 8;
        };
        QVERIFY(shown().startsWith(QStringLiteral("a_r")));
        QVERIFY(shown().endsWith(QStringLiteral("_v10.asm")));
        QVERIFY(shown().contains(QChar(0x2026)));
        QVERIFY(fits());
        QCOMPARE(Docs().TabName(0), name);
        QCOMPARE(Docs().TabPath(0), path);
        QCOMPARE(Docs().Tab(0)->findChild<QAbstractButton *>()->toolTip(), path);

        // A short name in a tab too narrow for it keeps its first character and its extension.
        Docs().SetTabFile(0, Path(QStringLiteral("s9_v10.asm")));
        // Resizing the tab to exactly the full name's width still leaves less than the width less
        // 8, so the short name is elided too.
        Docs().Tab(0)->resize(Docs().Tab(0)->findChild<QAbstractButton *>()->fontMetrics().horizontalAdvance(
                                  QStringLiteral("s9_v10.asm")),
                              Docs().Tab(0)->height());
        QVERIFY(shown().startsWith(QLatin1Char('s')));
        QVERIFY(shown().endsWith(QStringLiteral(".asm")));
        QVERIFY(shown().contains(QChar(0x2026)));
        QVERIFY(fits());
        // Wide enough again: the whole name, with an "&" shown as itself.
        Docs().SetTabFile(0, Path(QStringLiteral("r&d.asm")));
        // At 198 pixels the whole name fits, with its "&" doubled on the button.
        Docs().Tab(0)->resize(198, Docs().Tab(0)->height());
        QCOMPARE(shown(), QStringLiteral("r&&d.asm"));
    }

private:
    // Queues the reply to the first question the close asks, then closes as the close box does.
    bool CloseWindowAnswering(Prompts::Answer answer) {
        m_prompts.Answers << answer;
        return CloseWindow();
    }
};

IDE_TEST_MAIN(FrmEditTest)
#include "ide_frmedit.moc"
