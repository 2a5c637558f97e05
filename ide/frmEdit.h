#pragma once
// The main window: toolbar, tab strip, editors and status bar; start-up, layout and shutdown. The
// documents live in the DocumentManager, the file commands in frmEditFile.cpp.

#include <QMainWindow>
#include <QString>
#include <functional>
#include <stdexcept>

class DocumentManager;
class EditorControl;
class Navigation;
class Recovery;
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
    std::function<void(frmEdit &, int choice)> SelectAssembler;
    std::function<void(frmEdit &, int choice)> SelectEmulator;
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

    // Edit and editing tools on the current document.
    void EditUndo();
    void CommentCurrent();
    void UncommentCurrent();

    void ApplyViewOptions();
    void LayoutWindow();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateActions();
    void CreateMenus();
    StatusPanels CreateStatusBar();
    void RunStartupSequence(const QString &commandLineFile);
    void ApplyStoredFont(EditorControl &editor);
    void CreateToolbarButtons();
    void SetMenuCaptions();
    QString ShortcutText(const QString &command) const;
    bool Shutdown();
    QAction *MakeAction(const char *name, const QString &text);

    SettingsStore &m_settings;
    Prompts &m_prompts;
    StartupModules m_modules;
    QString m_lastFile;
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
    QAction *mnuViewMenubar;
    QAction *mnuViewToolbar;
    QAction *mnuViewToolbarText;
    QAction *mnuViewStatusbar;
    QAction *m_commentBlock;
    QAction *m_uncommentBlock;
};
