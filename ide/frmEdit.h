#pragma once
// The main window: toolbar, tab strip, editors and status bar; start-up, layout and shutdown. The
// documents live in the DocumentManager, the file commands in frmEditFile.cpp.

#include <QMainWindow>
#include <QString>
#include <QUrl>
#include <functional>
#include <stdexcept>

#include "BuildResult.h"

class BuildOutput;
class DocumentManager;
class EditorControl;
class Navigation;
class Recovery;
class Launcher;
class Prompts;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QStatusBar;
class QTimer;
class QToolBar;
class SettingsStore;
class frmEdit;
struct StatusPanels;

// A start-up step that failed: its number and description are shown, the later steps skipped.
struct StartupFailure : std::runtime_error {
    StartupFailure(int number, const QString &description)
        : std::runtime_error(description.toStdString()), Number(number) {}
    int Number;
};

// Start-up steps and notifications that belong to modules beyond the shell. Each runs only when set.
struct StartupModules {
    std::function<void(frmEdit &, EditorControl &first, int assemblerChoice)> RegisterAssemblerLanguage;
    std::function<void(frmEdit &, EditorControl &first)> ApplyStoredColors;
    std::function<void(frmEdit &, const QString &path)> LoadAutoCode;
    std::function<void(frmEdit &, const QString &path)> LoadShortcuts;
    // The key texts bound to a command; "" while none is bound.
    std::function<QString(const QString &command)> ShortcutText;
    std::function<void(frmEdit &, EditorControl &editor, int keyCode, int shift)> KeyDown;
};

class frmEdit : public QMainWindow {
    Q_OBJECT
public:
    // commandLineFile: the file named on the command line, or "".
    frmEdit(SettingsStore &settings, Prompts &prompts, StartupModules modules, const QString &commandLineFile,
            QWidget *parent = nullptr);
    ~frmEdit() override;

    DocumentManager &Documents() { return *m_documents; }
    SettingsStore &Settings() { return m_settings; }
    Prompts &Questions() { return m_prompts; }
    // The folder of the running program, ending in "/".
    static QString ProgramFolder();
    QString LastFile() const { return m_lastFile; }
    Navigation &Navigator() { return *m_navigation; }
    Recovery &Recoverer() { return *m_recovery; }

    // The window's activation: after it is first shown, and when the program's own modal form closes.
    void Activate();
    void Status(const QString &text);

    // File commands.
    void OpenDocument();
    bool LoadFile(const QString &path);
    bool SaveDocument(int index, bool saveAs);
    // Answers whether the user cancelled.
    bool CloseDocument();

    // Edit and editing tools on the current document; each does nothing while none is current.
    void EditUndo();
    // An EditorCommand number (cut, copy, paste, find, find next, find previous, replace).
    void EditCommand(int command);
    void EditSelectAll();
    // Asks for a zero-based line number and selects that line.
    void GotoLine();
    void CommentCurrent();
    void UncommentCurrent();

    // Generators and help (frmEditTools.cpp).
    void ConvertSelectionToPetscii();
    void GenerateSineTables();
    void ShowHelpTopic(int index);
    void ContextHelp();
    void ShowAbout();
    // Help addresses go through the opener; tests record them instead of starting a browser.
    void SetHelpOpener(std::function<void(const QUrl &)> opener) { m_helpOpener = std::move(opener); }

    void ApplyViewOptions();
    void LayoutWindow();
    void SelectFont();
    // The colour dialog, modal; the window's activation follows when it closes.
    void SelectColors();
    // "&AutoCode": one item per snippet.
    QMenu *AutoCodeMenu() const { return mnuAutoCodeRoot; }

    // Build and run (frmEditBuild.cpp).
    void SelectAssembler(int choice);
    void SelectEmulator(int choice);
    int AssemblerChoice() const { return m_assemblerChoice; }
    int EmulatorChoice() const { return m_emulatorChoice; }
    // Whether the build produced a program file.
    bool Compile(int index);
    void CompileCurrent();
    void CompileRunCurrent();
    void CompileRunFirst();
    // Shows the diagnostic and selects its line, in its file's tab; folder: where the build ran.
    void GotoErrorLine(const BuildDiagnostic &result, int builtIndex, const QString &folder);
    // Starts the chosen emulator on a program file; whether it was started.
    bool RunInEmulator(const QString &programFile);
    bool IsBuilding() const { return m_building; }
    // Outside programs start through the launcher; tests record instead.
    void SetLauncher(Launcher &launcher) { m_launcher = &launcher; }

    // Every diagnostic of the last build (frmEditDiagnostics.cpp): the "Build output" panel, its
    // entries walked round in either direction, and the margin marks of the lines in error.
    BuildOutput &BuildOutputPanel() { return *m_buildOutput; }
    void NextError();
    void PreviousError();
    void GotoListedError(int row);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateActions();
    void CreateEditViewActions();
    void CreateMenus();
    StatusPanels CreateStatusBar();
    void RunStartupSequence(const QString &commandLineFile);
    void ApplyStoredFont(EditorControl &editor);
    void CreateToolbarButtons();
    void SetMenuCaptions();
    QString ShortcutText(const QString &command) const;
    bool Shutdown();
    QAction *MakeAction(const char *name, const QString &text);
    void CreateCompileMenu();
    void SelectChoice(QAction *const *items, int count, int &current, int choice, const char *key);
    bool Build(int index, QString *programFile);
    bool RunBuild(int index, int assemblerChoice, QString &step, QString *programFile);
    bool IsSuccessful(const QString &resultFile, int assemblerChoice, BuildDiagnostic *result);
    // While a build runs, the action waits for its end; answers whether it was put off.
    bool PutOffUntilBuilt(std::function<void()> action);
    void CreateToolMenus();
    void CreateBuildOutput();
    void ListBuildDiagnostics(const QString &resultFile, int assemblerChoice, int builtIndex, const QString &folder);
    void ShowErrorMarks();
    // The emulator's arguments: VICE also gets the program's labels for its monitor.
    QStringList EmulatorArguments(const QString &emulator, const QString &programFile);

    SettingsStore &m_settings;
    Prompts &m_prompts;
    StartupModules m_modules;
    QString m_lastFile;
    QString m_openFolder; // of the last file chosen in the open dialog
    bool m_shown = false;

    QWidget *m_client;
    QToolBar *Toolbar1;
    QStatusBar *StatusBar1;
    QLabel *m_panelClock;
    QTimer *m_clock;
    QFrame *lineDiv[4];
    DocumentManager *m_documents;
    Navigation *m_navigation;
    Recovery *m_recovery;

    QMenu *mnuFile;
    QMenu *mnuEdit;
    QMenu *mnuView;
    QAction *mnuFileNew;
    QAction *mnuFileOpen;
    QAction *mnuFileClose;
    QAction *mnuFileSave;
    QAction *mnuFileSaveAs;
    QAction *mnuFileVersioning;
    QAction *mnuFileExit;
    QAction *mnuEditUndo;
    QAction *mnuEditCut;
    QAction *mnuEditCopy;
    QAction *mnuEditPaste;
    QAction *mnuSelectAll;
    QAction *mnuEditFind;
    QAction *mnuEditFindNext;
    QAction *mnuEditFindPrevious;
    QAction *mnuEditReplace;
    QMenu *mnuAutoCodeRoot;
    QAction *mnuViewMenubar;
    QAction *mnuViewToolbar;
    QAction *mnuViewToolbarText;
    QAction *mnuViewStatusbar;
    QAction *mnuViewSelectColors;
    QAction *mnuViewSelectFont;
    QAction *m_commentBlock;
    QAction *m_uncommentBlock;

    QMenu *mnuCompile;
    QAction *mnuCompileCompile;
    QAction *mnuCompileRun;
    QAction *mnuCompileR[3];
    QAction *mnuCompileRunWith[5];
    QAction *mnuCompileNextError;
    QAction *mnuCompilePrevError;
    BuildOutput *m_buildOutput;
    int m_assemblerChoice = 0;
    int m_emulatorChoice = 0;
    bool m_building = false;
    QList<std::function<void()>> m_afterBuild;
    Launcher *m_launcher;
    QMenu *mnuHelp;
    QAction *mnuHelpTopic[5];
    QAction *mnuHelpAbout;
    QAction *mnuEditConvertToPetscii;
    QAction *mnuEditGenerateSine;
    std::function<void(const QUrl &)> m_helpOpener;
};
