/*
 * Builds and runs the main window. The constructor creates the hand-laid client area, toolbar,
 * status bar and DocumentManager, then the actions and menus, then runs the start-up sequence.
 * That sequence loads font, colours, AutoCode, shortcuts and view choices from the settings store
 * and opens the last file; the recovery helper is created after it. LayoutWindow places toolbar,
 * divider lines, editors and status bar, and is rerun on client resizes, window state changes,
 * exposure while minimised and view changes. Closing goes through Shutdown, which closes every
 * document and writes window placement, last file and view flags back to the store.
 */
#include "frmEdit.h"

#include "CommentVersion.h"
#include "DocumentManager.h"
#include "Navigation.h"
#include "Recovery.h"
#include "Settings.h"
#include "modUtils.h"
#include "platform/EditorControl.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"
#include "tabButtonBorder.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

namespace {

// Fixed height LayoutWindow gives the status bar at the bottom of the client area.
constexpr int StatusBarHeightTwips = 300;

// A stored truth value: "True", "False" or a number (0 false, any other true).
bool TruthValue(const QString &text) {
    // Case and surrounding spaces are ignored: " true " gives true, "-1" and "0.5" give true, "0"
    // false, and text such as "yes" throws StartupFailure 13, which stops the start-up sequence.
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok)
        throw StartupFailure(13, QStringLiteral("Type mismatch"));
    return value != 0;
}

// Parses a stored number after trimming; anything that is not a number throws the same
// StartupFailure 13 as TruthValue.
double StoredNumber(const QString &text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        throw StartupFailure(13, QStringLiteral("Type mismatch"));
    return value;
}

} // namespace

frmEdit::frmEdit(SettingsStore &settings, Prompts &prompts, StartupModules modules, const QString &commandLineFile,
                 QWidget *parent)
    : QMainWindow(parent), m_settings(settings), m_prompts(prompts), m_modules(std::move(modules)) {
    Q_INIT_RESOURCE(marlinde); // the icons live in a static library
    setObjectName(QStringLiteral("frmEdit"));
    setWindowTitle(ProgramTitle());
    resize(PixelsFromTwips(11880), PixelsFromTwips(8310));

    // The client area is laid out by hand, in twips, like the rest of the window.
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("clientArea"));
    setCentralWidget(m_client);
    // Four divider lines under the tab strip: the outer two take the palette's Dark colour, the
    // middle two its Base colour.
    for (int i = 0; i < 4; ++i) {
        lineDiv[i] = new QFrame(m_client);
        lineDiv[i]->setObjectName(QStringLiteral("lineDiv%1").arg(i));
        lineDiv[i]->setAutoFillBackground(true);
        QPalette colour = lineDiv[i]->palette();
        colour.setColor(QPalette::Window, palette().color(i == 0 || i == 3 ? QPalette::Dark : QPalette::Base));
        lineDiv[i]->setPalette(colour);
    }
    Toolbar1 = new QToolBar(m_client);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setIconSize(QSize(24, 24));
    // The toolbar and the status bar panels must exist before the DocumentManager, which receives
    // them.
    m_documents = new DocumentManager(this, m_client, Toolbar1, CreateStatusBar());
    // Editor key presses reach the key module only when one was supplied.
    connect(m_documents, &DocumentManager::KeyDown, this, [this](EditorControl *editor, int keyCode, int shift) {
        if (m_modules.KeyDown)
            m_modules.KeyDown(*this, *editor, keyCode, shift);
    });
    // Actions come before the menus that hold them, and both before the start-up sequence, which
    // sets their captions, checks and toolbar buttons.
    CreateActions();
    CreateMenus();
    m_navigation = new Navigation(*this, *m_documents);
    // These filters drive layout on resize, the right-click View menu and double-click for a new
    // document; see eventFilter.
    m_client->installEventFilter(this);
    Toolbar1->installEventFilter(this);

    RunStartupSequence(commandLineFile);
    // Recovery is made after start-up has loaded the last file; showEvent later offers its left
    // copies.
    m_recovery = new Recovery(*m_documents, Recovery::DefaultFolder(), this);
}

frmEdit::~frmEdit() = default;

QString frmEdit::ProgramFolder() { return QCoreApplication::applicationDirPath() + QLatin1Char('/'); }

QAction *frmEdit::MakeAction(const char *name, const QString &text) {
    auto *action = new QAction(text, this);
    action->setObjectName(QLatin1String(name));
    return action;
}

void frmEdit::CreateActions() {
    mnuFileNew = MakeAction("mnuFileNew", QStringLiteral("&New"));
    mnuFileNew->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    connect(mnuFileNew, &QAction::triggered, this, [this] { m_documents->NewDocument(false); });
    mnuFileOpen = MakeAction("mnuFileOpen", QStringLiteral("&Open..."));
    mnuFileOpen->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    connect(mnuFileOpen, &QAction::triggered, this, &frmEdit::OpenDocument);
    mnuFileClose = MakeAction("mnuFileClose", QStringLiteral("&Close"));
    connect(mnuFileClose, &QAction::triggered, this, [this] { CloseDocument(); });
    mnuFileSave = MakeAction("mnuFileSave", QStringLiteral("&Save"));
    connect(mnuFileSave, &QAction::triggered, this, [this] { SaveDocument(m_documents->Current(), false); });
    mnuFileSaveAs = MakeAction("mnuFileSaveAs", QStringLiteral("Save &As..."));
    connect(mnuFileSaveAs, &QAction::triggered, this, [this] { SaveDocument(m_documents->Current(), true); });
    mnuFileVersioning = MakeAction("mnuFileVersioning", QStringLiteral("&Versioning"));
    // Its checked state is read at start-up and written back by Shutdown.
    mnuFileVersioning->setCheckable(true);
    mnuFileExit = MakeAction("mnuFileExit", QStringLiteral("E&xit"));
    connect(mnuFileExit, &QAction::triggered, this, &QWidget::close);

    mnuEditUndo = MakeAction("mnuEditUndo", QStringLiteral("&Undo"));
    connect(mnuEditUndo, &QAction::triggered, this, &frmEdit::EditUndo);
    CreateEditViewActions();

    mnuViewMenubar = MakeAction("mnuViewMenubar", QStringLiteral("&Menu bar"));
    mnuViewToolbar = MakeAction("mnuViewToolbar", QStringLiteral("&Toolbar"));
    mnuViewToolbarText = MakeAction("mnuViewToolbarText", QStringLiteral("Toolbar Te&xt"));
    mnuViewStatusbar = MakeAction("mnuViewStatusbar", QStringLiteral("&Status bar"));
    // Each view toggle reapplies all view options at once rather than just its own.
    for (QAction *view : {mnuViewMenubar, mnuViewToolbar, mnuViewToolbarText, mnuViewStatusbar}) {
        view->setCheckable(true);
        connect(view, &QAction::triggered, this, &frmEdit::ApplyViewOptions);
    }
    // Defaults before the settings are read; RunStartupSequence replaces all four checks.
    mnuViewMenubar->setChecked(true);
    mnuViewToolbar->setChecked(true);
    mnuViewStatusbar->setChecked(true);

    m_commentBlock = MakeAction("tbCommentBlock", QStringLiteral("Comment Block"));
    connect(m_commentBlock, &QAction::triggered, this, &frmEdit::CommentCurrent);
    m_uncommentBlock = MakeAction("tbUncommentBlock", QStringLiteral("Uncomment Block"));
    connect(m_uncommentBlock, &QAction::triggered, this, &frmEdit::UncommentCurrent);
}

void frmEdit::CreateMenus() {
    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFile->addActions({mnuFileNew, mnuFileOpen, mnuFileClose, mnuFileSave, mnuFileSaveAs});
    mnuFile->addSeparator();
    mnuFile->addAction(mnuFileVersioning);
    mnuFile->addSeparator();
    mnuFile->addAction(mnuFileExit);

    mnuEdit = menuBar()->addMenu(QStringLiteral("&Edit"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    mnuEdit->addAction(mnuEditUndo);
    mnuEdit->addSeparator()->setObjectName(QStringLiteral("mnuEdit0"));
    mnuEdit->addActions({mnuEditCut, mnuEditCopy, mnuEditPaste, mnuSelectAll});
    mnuEdit->addSeparator()->setObjectName(QStringLiteral("mnuEdit1"));
    mnuEdit->addActions({mnuEditFind, mnuEditFindNext, mnuEditFindPrevious, mnuEditReplace});
    mnuEdit->addSeparator()->setObjectName(QStringLiteral("mnuEdit2"));

    mnuView = menuBar()->addMenu(QStringLiteral("&View"));
    mnuView->setObjectName(QStringLiteral("mnuView"));
    mnuView->addActions({mnuViewMenubar, mnuViewToolbar, mnuViewToolbarText, mnuViewStatusbar});
    mnuView->addSeparator()->setObjectName(QStringLiteral("mnuView0"));
    mnuView->addActions({mnuViewSelectColors, mnuViewSelectFont});

    // Created empty; ApplyViewOptions keeps it out of the menu bar while it has no items.
    mnuAutoCodeRoot = menuBar()->addMenu(QStringLiteral("&AutoCode"));
    mnuAutoCodeRoot->setObjectName(QStringLiteral("mnuAutoCodeRoot"));

    CreateCompileMenu();
    CreateToolMenus();
    CreateBuildOutput();

    // The keys the menus bind work with the menu bar hidden as well.
    addActions({mnuFileNew, mnuFileOpen});
}

StatusPanels frmEdit::CreateStatusBar() {
    StatusBar1 = new QStatusBar(m_client);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // A zero width leaves the panel unfixed, which the message panel relies on to stretch.
    auto panel = [this](const char *name, int widthTwips, Qt::Alignment alignment) {
        auto *label = new QLabel(StatusBar1);
        label->setObjectName(QLatin1String(name));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(alignment | Qt::AlignVCenter);
        if (widthTwips > 0)
            label->setFixedWidth(PixelsFromTwips(widthTwips));
        return label;
    };
    QLabel *line = panel("panelLine", 900, Qt::AlignRight);
    QLabel *modified = panel("panelModified", 300, Qt::AlignHCenter);
    QLabel *message = panel("panelMessage", 0, Qt::AlignLeft);
    message->setMinimumWidth(PixelsFromTwips(1440));
    m_panelClock = panel("panelClock", 900, Qt::AlignHCenter);
    StatusBar1->addWidget(line);
    StatusBar1->addWidget(modified);
    // Stretch factor 1 lets the message panel take the space the fixed line, modified and clock
    // panels leave.
    StatusBar1->addWidget(message, 1);
    StatusBar1->addPermanentWidget(m_panelClock);

    m_clock = new QTimer(this);
    auto tick = [this] { m_panelClock->setText(QLocale().toString(QTime::currentTime(), QLocale::ShortFormat)); };
    connect(m_clock, &QTimer::timeout, this, tick);
    // Run once now so the clock is not blank for the first second before the timer fires.
    tick();
    m_clock->start(1000);
    // The clock panel stays with the window; only the line, modified and message panels go to the
    // DocumentManager.
    return {line, modified, message};
}

void frmEdit::RunStartupSequence(const QString &commandLineFile) {
    // Any StartupFailure thrown by a step, such as a bad stored truth value, skips every later
    // step and is reported as a warning with its number; the window is still built.
    EditorControl &first = *m_documents->Editor(0);
    try {
        if (m_modules.RegisterAssemblerLanguage)
            m_modules.RegisterAssemblerLanguage(*this, first, 0);
        EditorFont face = first.Font();
        // ApplyStoredFont replaces this name from the settings, so FixedSys stays only when that
        // step throws before setting the font.
        face.Name = QStringLiteral("FixedSys");
        first.SetFont(face);
        ApplyStoredFont(first);
        if (m_modules.ApplyStoredColors)
            m_modules.ApplyStoredColors(*this, first);
        if (m_modules.LoadAutoCode)
            m_modules.LoadAutoCode(*this, ProgramFolder() + QStringLiteral("autocode.ini"));
        if (m_modules.LoadShortcuts)
            m_modules.LoadShortcuts(*this, ProgramFolder() + QStringLiteral("shortcut.ini"));
        CreateToolbarButtons();
        SetMenuCaptions();
        SelectAssembler(NumericInt(m_settings.ReadOption(Setting::AssemblerType.Key, Setting::AssemblerType.Default)));
        SelectEmulator(NumericInt(m_settings.ReadOption(Setting::EmulatorType.Key, Setting::EmulatorType.Default)));

        auto option = [this](const OptionSetting &setting) {
            return m_settings.ReadOption(setting.Key, setting.Default);
        };
        // Versioning, toolbar text and status bar are on only for exactly "1"; menu bar and
        // toolbar are on unless exactly "0". A stored "2" thus hides the status bar but shows the
        // menu bar.
        mnuFileVersioning->setChecked(option(Setting::Versioning) == QLatin1String("1"));
        mnuViewMenubar->setChecked(option(Setting::MenuBar) != QLatin1String("0"));
        mnuViewToolbar->setChecked(option(Setting::ToolBar) != QLatin1String("0"));
        mnuViewToolbarText->setChecked(option(Setting::ToolBarText) == QLatin1String("1"));
        mnuViewStatusbar->setChecked(option(Setting::StatusBar) == QLatin1String("1"));

        setWindowState(Qt::WindowMaximized);
        ApplyViewOptions();

        // The command-line file is used only when it names an existing regular file; otherwise the
        // session's last file is loaded, and m_lastFile records the choice for Shutdown to write
        // back.
        const QString named =
            !commandLineFile.isEmpty() && QFileInfo(commandLineFile).isFile() ? commandLineFile : QString();
        m_lastFile = !named.isEmpty() ? QFileInfo(named).absoluteFilePath() : m_settings.ReadSession(Setting::LastFile);
        LoadFile(m_lastFile);
        RestoreWindowPlacement(*this, m_settings);
    } catch (const StartupFailure &failure) {
        m_prompts.Message(Prompts::Icon::Warning, QString::number(failure.Number),
                          QString::fromStdString(failure.what()));
    }
}

void frmEdit::ApplyStoredFont(EditorControl &editor) {
    auto option = [this](const OptionSetting &setting) { return m_settings.ReadOption(setting.Key, setting.Default); };
    // Every value is read and parsed before SetFont, so a bad setting leaves the editor's font
    // untouched.
    EditorFont font = editor.Font();
    font.Bold = TruthValue(option(Setting::FontBold));
    font.Italic = TruthValue(option(Setting::FontItalic));
    font.Name = option(Setting::FontName);
    // Parsed with StoredNumber, so a non-numeric size stops start-up with StartupFailure 13, then
    // rounded with RoundHalfEven.
    font.Size = static_cast<double>(RoundHalfEven(StoredNumber(option(Setting::FontSize))));
    font.Strikethrough = TruthValue(option(Setting::FontStrikethrough));
    font.Underline = TruthValue(option(Setting::FontUnderline));
    editor.SetFont(font);
}

QString frmEdit::ShortcutText(const QString &command) const {
    // Without a shortcut module every command reads as having no keys bound.
    return m_modules.ShortcutText ? m_modules.ShortcutText(command) : QString();
}

void frmEdit::CreateToolbarButtons() {
    struct Button {
        const char *Image;
        QAction *Action;
        QString ToolTip;
        QString Text;
    };
    // Tooltips append the bound keys after a space; with none bound the tooltip simply ends in
    // that space.
    const Button buttons[] = {
        {":/icons/new.png", mnuFileNew, QStringLiteral("New"), QStringLiteral("New")},
        {":/icons/open.png", mnuFileOpen, QStringLiteral("Open"), QStringLiteral("Open")},
        {":/icons/close.png", mnuFileClose, QStringLiteral("Close ") + ShortcutText(QStringLiteral("CloseCurrent")),
         QStringLiteral("Close")},
        {":/icons/save.png", mnuFileSave, QStringLiteral("Save ") + ShortcutText(QStringLiteral("Save")),
         QStringLiteral("Save")},
        {":/icons/undo.png", mnuEditUndo, QStringLiteral("Undo"), QStringLiteral("Undo")},
        {":/icons/run.png", mnuCompileRun, QStringLiteral("Run ") + ShortcutText(QStringLiteral("CompileRunCurrent")),
         QStringLiteral("Run")},
        {":/icons/comment.png", m_commentBlock,
         QStringLiteral("Comment Block ") + ShortcutText(QStringLiteral("AddComment")), QStringLiteral("Comment")},
        {":/icons/uncomment.png", m_uncommentBlock,
         QStringLiteral("Uncomment Block ") + ShortcutText(QStringLiteral("RemoveComment")),
         QStringLiteral("Uncomment")},
    };
    // The buttons reuse the menu actions, so a button and its menu item trigger the same slot; the
    // icon text shows under the icon when Toolbar Text is on.
    for (const Button &button : buttons) {
        button.Action->setIcon(QIcon(QLatin1String(button.Image)));
        button.Action->setToolTip(button.ToolTip);
        button.Action->setIconText(button.Text);
        Toolbar1->addAction(button.Action);
    }
}

void frmEdit::SetMenuCaptions() {
    const QChar tab = QLatin1Char('\t');
    // Text after the tab only fills the menu's shortcut column; setText binds no key.
    mnuFileSave->setText(QStringLiteral("&Save") + tab + ShortcutText(QStringLiteral("Save")));
    mnuFileClose->setText(QStringLiteral("&Close") + tab + ShortcutText(QStringLiteral("CloseCurrent")));
    mnuFileExit->setText(QStringLiteral("E&xit") + tab + ShortcutText(QStringLiteral("Exit")));
    mnuEditUndo->setText(QStringLiteral("&Undo") + tab + QStringLiteral("Alt+Bksp"));
    mnuCompileCompile->setText(QStringLiteral("Compile only") + tab + ShortcutText(QStringLiteral("CompileCurrent")));
    mnuCompileRun->setText(QStringLiteral("Compile and &Run") + tab + ShortcutText(QStringLiteral("CompileRunCurrent")));
    mnuEditConvertToPetscii->setText(QStringLiteral("C&onvert to PETSCII") + tab +
                                     ShortcutText(QStringLiteral("ConvertToPETSCII")));
    mnuEditGenerateSine->setText(QStringLiteral("&Generate sine") + tab +
                                 ShortcutText(QStringLiteral("GenerateSineTable")));
    // The editor's own keys: shown here, bound by the editor.
    mnuEditCut->setText(QStringLiteral("Cu&t") + tab + QStringLiteral("Ctrl+X"));
    mnuEditCopy->setText(QStringLiteral("&Copy") + tab + QStringLiteral("Ctrl+C"));
    mnuEditPaste->setText(QStringLiteral("&Paste") + tab + QStringLiteral("Ctrl+V"));
    mnuEditFind->setText(QStringLiteral("&Find") + tab + QStringLiteral("Ctrl+F"));
    mnuEditFindNext->setText(QStringLiteral("Find &Next") + tab + QStringLiteral("F3"));
    mnuEditFindPrevious->setText(QStringLiteral("Find Pre&vious") + tab + QStringLiteral("Shift+F3"));
    mnuEditReplace->setText(QStringLiteral("&Replace") + tab + QStringLiteral("Ctrl+Alt+F3"));
    mnuCompileNextError->setText(QStringLiteral("&Next error") + tab + ShortcutText(QStringLiteral("NextError")));
    mnuCompilePrevError->setText(QStringLiteral("&Previous error") + tab + ShortcutText(QStringLiteral("PrevError")));
}

void frmEdit::ApplyViewOptions() {
    const bool menus = mnuViewMenubar->isChecked();
    // Compile and Help are looked up by name: they are built elsewhere.
    for (const char *name : {"mnuFile", "mnuEdit", "mnuView", "mnuAutoCodeRoot", "mnuCompile", "mnuHelp"}) {
        // A menu not found by that name is skipped.
        if (QMenu *menu = findChild<QMenu *>(QLatin1String(name)))
            // An AutoCode menu without snippets stays hidden.
            menu->menuAction()->setVisible(menus && !menu->isEmpty());
    }
    // With the menu bar hidden, New and Open stay reachable through the actions added to the
    // window, and the View menu through a right click.
    menuBar()->setVisible(menus);
    StatusBar1->setVisible(mnuViewStatusbar->isChecked());
    Toolbar1->setVisible(mnuViewToolbar->isChecked());
    Toolbar1->setToolButtonStyle(mnuViewToolbarText->isChecked() ? Qt::ToolButtonTextUnderIcon
                                                                 : Qt::ToolButtonIconOnly);
    // Pending events are handled first so LayoutWindow reads the toolbar and status bar after
    // their visibility and style changes.
    QCoreApplication::processEvents();
    LayoutWindow();
}

void frmEdit::LayoutWindow() {
    // Nothing is laid out while minimised out of sight; changeEvent and the expose filter lay out
    // again later.
    if (MinimisedOutOfSight(*this))
        return;
    const int innerWidth = m_client->width();
    const int innerHeight = m_client->height();
    // Units mix here: the client's width and height are pixels, while the tab strip top and the
    // offsets below are twips converted where used.
    const int statusHeight = PixelsFromTwips(StatusBarHeightTwips);
    Toolbar1->setGeometry(0, 0, innerWidth, Toolbar1->sizeHint().height());
    StatusBar1->setGeometry(0, innerHeight - statusHeight, innerWidth, statusHeight);

    const int top = m_documents->TabStripTop();
    // The divider sits 15 twips under the first tab. With a tab strip top of 360 and a 330-twip
    // tab, barBottom is 705 and the four lines lie at 690, 675, 660 and 645 twips.
    const int barBottom = top + TwipsFromPixels(m_documents->Tab(0)->height()) + 15;
    for (int i = 0; i < 4; ++i) {
        lineDiv[i]->setGeometry(0, PixelsFromTwips(barBottom - 15 * (i + 1)), innerWidth, 1);
        lineDiv[i]->lower(); // drawn beneath the tabs, as lines are
    }
    // Editors end above the status bar only while it is shown.
    const int below = StatusBar1->isHidden() ? 0 : StatusBar1->height();
    for (int i = 0; i < m_documents->Count(); ++i) {
        // Each editor starts below its own tab and is inset 30 twips on the left and on the right.
        const int editorTop = PixelsFromTwips(top + TwipsFromPixels(m_documents->Tab(i)->height()) + 15);
        m_documents->Editor(i)->setGeometry(PixelsFromTwips(30), editorTop, innerWidth - PixelsFromTwips(60),
                                            innerHeight - editorTop - below);
    }
    m_documents->LayoutTabs();
}

void frmEdit::Activate() { m_documents->Activate(); }

void frmEdit::Status(const QString &text) { m_documents->Status(text); }

void frmEdit::EditUndo() {
    const int current = m_documents->Current();
    // With no valid current document, or nothing to undo, nothing happens.
    if (!m_documents->IsValid(current))
        return;
    EditorControl *editor = m_documents->Editor(current);
    if (editor->UndoAvailable())
        editor->UndoLast();
}

void frmEdit::CommentCurrent() {
    if (m_documents->IsValid(m_documents->Current()))
        CommentBlock(*m_documents->Editor(m_documents->Current()));
}

void frmEdit::UncommentCurrent() {
    if (m_documents->IsValid(m_documents->Current()))
        UncommentBlock(*m_documents->Editor(m_documents->Current()));
}

void frmEdit::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    // Only the first show installs the window handle filter, activates and offers recovery; the
    // handle is taken here because the window has been shown by now.
    if (!m_shown) {
        m_shown = true;
        windowHandle()->installEventFilter(this); // to learn when it is on screen
        Activate();
        // Asked once the window is there to show the restored documents in.
        QTimer::singleShot(0, this, [this] { OfferLeftCopies(*this, *m_recovery); });
    }
}

void frmEdit::changeEvent(QEvent *event) {
    QMainWindow::changeEvent(event);
    // Resizes while minimised out of sight were not laid out, and restoring need not resize the
    // window again.
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        LayoutWindow();
}

bool frmEdit::eventFilter(QObject *watched, QEvent *event) {
    // Each branch matches one watched object and event type; only the right click and the double
    // click are consumed.
    if (watched == m_client && event->type() == QEvent::Resize) {
        LayoutWindow();
    } else if (watched == windowHandle() && event->type() == QEvent::Expose) {
        if (isMinimized() && windowHandle()->isExposed()) // shown although minimised
            LayoutWindow();
    } else if ((watched == m_client || watched == Toolbar1) && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton) {
            // Also reachable while the menu bar is hidden.
            mnuView->popup(mouse->globalPosition().toPoint());
            return true;
        }
    } else if (watched == m_client && event->type() == QEvent::MouseButtonDblClick) {
        // Double-clicking the client area opens a new document.
        m_documents->NewDocument(false);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmEdit::closeEvent(QCloseEvent *event) {
    // While a build runs the close is put off and retried by the queued close() when the build
    // ends; otherwise Shutdown decides, and a cancelled document close keeps the window open.
    if (PutOffUntilBuilt([this] { close(); }))
        event->ignore();
    else if (Shutdown())
        event->accept();
    else
        event->ignore();
}

bool frmEdit::Shutdown() {
    // Starts from the last tab and closes until Current is -1; a cancel on any document returns
    // false before anything is written, leaving the documents already closed shut.
    if (m_documents->Current() != -1)
        m_documents->SelectTab(m_documents->Count() - 1);
    while (m_documents->Current() != -1)
        if (CloseDocument())
            return false;
    SaveWindowPlacement(*this, m_settings);
    // The last file goes to the main section; the view flags go to Options as "1" or "0", matching
    // the tests RunStartupSequence applies.
    m_settings.WriteSetting(QLatin1String(Setting::LastFile), m_lastFile, QLatin1String(SectionMain));
    const std::pair<const OptionSetting *, const QAction *> checks[] = {
        {&Setting::Versioning, mnuFileVersioning}, {&Setting::MenuBar, mnuViewMenubar},
        {&Setting::ToolBar, mnuViewToolbar},       {&Setting::ToolBarText, mnuViewToolbarText},
        {&Setting::StatusBar, mnuViewStatusbar},
    };
    for (const auto &[setting, item] : checks)
        m_settings.WriteSetting(QLatin1String(setting->Key),
                                item->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                                QLatin1String(SectionOptions));
    return true;
}
