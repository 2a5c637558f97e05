// Build and run: the Compile menu, the assembler and emulator choices, the build script and its
// result, going to the first error, and starting the emulator.

#include "frmEdit.h"

#include "BuildResult.h"
#include "BuildScript.h"
#include "DocumentManager.h"
#include "Settings.h"
#include "modUtils.h"
#include "platform/EditorControl.h"
#include "platform/Launcher.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// One row per assembler: its row index is the number stored in the AssemblerType setting, the
// index of its mnuCompileR item and the assemblerChoice that RunBuild and BuildScriptText receive.
struct AssemblerEntry {
    const char *Caption;
    const char *Program;
    bool InProgramFolder; // else found on the search path
    // Whether the menu item is visible; a hidden row keeps its index, so the rows after it keep
    // theirs and stored choices still point at the same assembler.
    bool Shown;
};

// Reordering these rows changes what a stored choice means, and RunBuild compares the index with
// AssemblerTasm, so the order must agree with that constant.
constexpr AssemblerEntry Assemblers[] = {
    {"Qorv", "qorv", true, true},
    {"Dasm", "dasm", false, false},
    {"Tasm / CLink", "tasm", true, true},
};
// Run from the program folder, only after a successful Tasm build, with a second script that
// reuses the same result file.
constexpr const char *Linker = "comlink";

// One row per emulator; its index is the stored EmulatorType choice and the suffix of the
// EmulatorProgram and EmulatorIsVice settings.
struct EmulatorEntry {
    const char *Caption;
    // RunInEmulator skips a null entry, so a one-program row stops after the first name.
    const char *Programs[2]; // tried in order; the second may be absent
    bool InProgramFolder;    // looked for there first, then on the search path
};

// A row's index is written as the setting, so inserting a row in the middle moves every later
// user's choice.
constexpr EmulatorEntry Emulators[] = {
    {"Run with &YAPE (Plus/4)", {"yape", "yapesdl"}, true},
    {"Run with &WinEMU (Plus/4)", {"winemu", nullptr}, true},
    {"Run with &Minus4w (Plus/4)", {"minus4w", nullptr}, true},
    {"Run with &Vice (C=64)", {"x64sc", "x64"}, false},
    {"Run with V&ice (VIC20)", {"xvic", nullptr}, false},
};

// Three assemblers and five emulators; CreateCompileMenu fills mnuCompileR and mnuCompileRunWith
// up to these counts.
constexpr int AssemblerCount = sizeof Assemblers / sizeof Assemblers[0];
constexpr int EmulatorCount = sizeof Emulators / sizeof Emulators[0];

// A fault that stops the build: shown with its number, the routine and the step.
struct BuildFault {
    // Shown after "Error #": one of the constants below, the script's exit status (-1 for a crash,
    // 127 when the shell could not start) or the errno of a failed rename.
    int Number;
    QString Description;
};

// The number the run-time gave file faults the build cannot recover from.
constexpr int FileAccessError = 75;
// Used in the title when the result file was opened but ReadBuildResult reported a read fault.
constexpr int InputPastEndOfFile = 62;

// Shown when a build command arrives while another build runs, which the event loop inside
// RunScript makes possible.
const QString BuildRunning = QStringLiteral("A build is already running.");

// Only a regular file with execute permission counts; a folder or a plain data file fails.
bool IsProgramFile(const QString &path) {
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

// The file of that name in the folder, found without regard to letter case; the most recently
// written one when several spellings exist. "" when there is none.
QString FindIgnoringCase(const QString &folder, const QString &name) {
    // Stays empty when no entry matches; then newest is never read.
    QString found;
    QDateTime newest;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        if (entry.fileName().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // A later entry replaces the kept one only when strictly newer, so of two spellings with
        // the same time the first listed stays; with "A.BIN" older and "a.bin" newer, the path of
        // "a.bin" is returned.
        if (found.isEmpty() || entry.lastModified() > newest) {
            found = entry.absoluteFilePath();
            newest = entry.lastModified();
        }
    }
    return found;
}

// The script's folder: the program folder, or the user's configuration folder when that one
// cannot be written.
QString ScriptFile() {
    // The script name is appended with no separator added here.
    const QString programFolder = frmEdit::ProgramFolder();
    if (QFileInfo(programFolder).isWritable())
        return programFolder + QStringLiteral("comp.sh");
    const QString config =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Marlinde");
    // When the folder cannot be made, the write in WriteScript fails and raises a FileAccessError
    // fault naming the path.
    QDir().mkpath(config);
    return config + QStringLiteral("/comp.sh");
}

// Written beside and renamed over the old one, so that no shell ever reads half a script.
void WriteScript(const QString &path, const QString &text) {
    // Any of the three failures, opening, writing or committing, raises FileAccessError with the
    // error text and the path.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        throw BuildFault{FileAccessError, file.errorString() + QStringLiteral(": ") + path};
}

// A missing file is no fault; a file that exists but cannot be deleted stops the build, so an old
// result is never judged as the new one.
void RemoveIfPresent(const QString &path) {
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw BuildFault{FileAccessError, QStringLiteral("Cannot delete ") + path};
}

// Status is the exit code, -1 when the shell crashed, or 127 when it could not be started.
struct ScriptRun {
    int Status;
    QString Errors; // the end of what the shell and the programs wrote to standard error
};

// Runs the script and waits in the event loop until its process has ended.
ScriptRun RunScript(const QString &script) {
    QProcess process;
    // Programs that ask for input read end of file at once instead of waiting forever.
    process.setStandardInputFile(QProcess::nullDevice());
    // Standard output is discarded; only standard error reaches the fault message.
    process.setStandardOutputFile(QProcess::nullDevice());
    QByteArray errors;
    bool ended = false;
    QEventLoop loop;
    // Only the last 2000 bytes are kept: 1500 bytes followed by 800 make 2300, cut to the final
    // 2000.
    QObject::connect(&process, &QProcess::readyReadStandardError, &loop, [&] {
        errors += process.readAllStandardError();
        constexpr int Kept = 2000;
        if (errors.size() > Kept)
            errors = errors.right(Kept);
    });
    // The loop is tied to this connection, so quitting it returns control to RunScript once the
    // process has ended.
    QObject::connect(&process, &QProcess::finished, &loop, [&] {
        ended = true;
        loop.quit();
    });
    // Only a failed start ends the wait here; after a crash or other error the finished signal
    // still arrives and ends it.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            ended = true;
            loop.quit();
        }
    });
    process.start(QStringLiteral("/bin/sh"), {script});
    // A failed start may already have been signalled during start; without this test loop.exec
    // would wait for a signal that never comes.
    if (!ended)
        loop.exec();
    // Collects what was written between the last signal and the end of the process.
    errors += process.readAllStandardError();
    // The shell never ran, so its error text replaces the captured output.
    if (process.error() == QProcess::FailedToStart)
        return {127, process.errorString()};
    // A crash has no meaningful exit code, so it is reported as -1.
    const int status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {status, QString::fromLocal8Bit(errors).trimmed()};
}

// Runs the script; a script that ends without its result file, or whose program printed nothing
// and failed (it could not be started), stops the build.
void RunUntilResult(const QString &script, const QString &resultFile) {
    // A result file with content passes whatever the status; an empty one passes only with status
    // 0. An empty file and status 2 raise "printed nothing", and a missing file raises a fault
    // whatever the status.
    const ScriptRun run = RunScript(script);
    const QFileInfo result(resultFile);
    if (result.exists() && (result.size() > 0 || run.Status == 0))
        return;
    QString description = result.exists() ? QStringLiteral("The build printed nothing and ended with status %1.")
                                           : QStringLiteral("The build ended without a result file (status %1).");
    description = description.arg(run.Status);
    if (!run.Errors.isEmpty())
        description += QStringLiteral("\r\n") + run.Errors;
    // The fault number is the script's status, so a shell that could not start shows as Error
    // #127.
    throw BuildFault{run.Status, description};
}

} // namespace

void frmEdit::CreateCompileMenu() {
    // One launcher shared by every frmEdit, living until the program ends.
    static ProcessLauncher processes;
    m_launcher = &processes;

    mnuCompileCompile = MakeAction("mnuCompileCompile", QStringLiteral("Compile Only"));
    connect(mnuCompileCompile, &QAction::triggered, this, &frmEdit::CompileCurrent);
    mnuCompileRun = MakeAction("mnuCompileRun", QStringLiteral("Compile and &Run"));
    connect(mnuCompileRun, &QAction::triggered, this, &frmEdit::CompileRunCurrent);

    mnuCompile = menuBar()->addMenu(QStringLiteral("&Compile"));
    mnuCompile->setObjectName(QStringLiteral("mnuCompile"));
    mnuCompile->addActions({mnuCompileCompile, mnuCompileRun});
    mnuCompile->addSeparator()->setObjectName(QStringLiteral("mnuCompile0"));
    for (int i = 0; i < AssemblerCount; ++i) {
        // Object names run mnuCompileR0, mnuCompileR1, and so on, after the row index.
        mnuCompileR[i] = MakeAction(qPrintable(QStringLiteral("mnuCompileR%1").arg(i)),
                                    QLatin1String(Assemblers[i].Caption));
        mnuCompileR[i]->setCheckable(true);
        mnuCompileR[i]->setVisible(Assemblers[i].Shown);
        // Each lambda keeps its own index i, so a click selects exactly that row.
        connect(mnuCompileR[i], &QAction::triggered, this, [this, i] { SelectAssembler(i); });
        mnuCompile->addAction(mnuCompileR[i]);
    }
    mnuCompile->addSeparator()->setObjectName(QStringLiteral("mnuCompile1"));
    for (int i = 0; i < EmulatorCount; ++i) {
        mnuCompileRunWith[i] = MakeAction(qPrintable(QStringLiteral("mnuCompileRunWith%1").arg(i)),
                                          QLatin1String(Emulators[i].Caption));
        mnuCompileRunWith[i]->setCheckable(true);
        connect(mnuCompileRunWith[i], &QAction::triggered, this, [this, i] { SelectEmulator(i); });
        mnuCompile->addAction(mnuCompileRunWith[i]);
    }
    // Marks the first emulator before any stored choice is applied; SelectChoice later unchecks
    // items[current], so current must already name an existing item.
    mnuCompileRunWith[0]->setChecked(true);
}

void frmEdit::SelectAssembler(int choice) {
    SelectChoice(mnuCompileR, AssemblerCount, m_assemblerChoice, choice, Setting::AssemblerType.Key);
}

void frmEdit::SelectEmulator(int choice) {
    SelectChoice(mnuCompileRunWith, EmulatorCount, m_emulatorChoice, choice, Setting::EmulatorType.Key);
}

// A choice outside the menu's items reads as 0; the mark moves to the chosen item and the setting is stored.
void frmEdit::SelectChoice(QAction *const *items, int count, int &current, int choice, const char *key) {
    // A stored 7 for the five emulators becomes 0, the first row.
    if (choice < 0 || choice >= count)
        choice = 0;
    // When choice equals current, the item is unchecked and rechecked and ends marked.
    items[current]->setChecked(false);
    current = choice;
    items[choice]->setChecked(true);
    // Stored as a decimal number in the Options section, read back as the same index.
    m_settings.WriteSetting(QLatin1String(key), QString::number(choice), QLatin1String(SectionOptions));
}

// A null programFile means the built program's path is not wanted.
bool frmEdit::Compile(int index) { return Build(index, nullptr); }

void frmEdit::CompileCurrent() { Compile(m_documents->Current()); }

void frmEdit::CompileRunCurrent() {
    QString program;
    if (Build(m_documents->Current(), &program))
        RunInEmulator(program);
}

// Refused before the current document is saved; the build is always of the first document, which
// RunBuild saves itself.
void frmEdit::CompileRunFirst() {
    if (m_building) {
        Status(BuildRunning);
        return;
    }
    SaveDocument(m_documents->Current(), false);
    QString program;
    if (Build(0, &program))
        RunInEmulator(program);
}

// True means the action was queued and the caller must stop; Build runs the queue after its build
// ends.
bool frmEdit::PutOffUntilBuilt(std::function<void()> action) {
    if (!m_building)
        return false;
    m_afterBuild.append(std::move(action));
    Status(QStringLiteral("Waiting for the build to end."));
    return true;
}

// RunScript's event loop lets menu commands run during a build, so a second build is turned away
// here.
bool frmEdit::Build(int index, QString *programFile) {
    if (m_building) {
        Status(BuildRunning);
        return false;
    }
    if (!m_documents->IsValid(index) || !m_documents->AnyOpen())
        return false;
    // Cleared below whether RunBuild returns or throws a BuildFault.
    m_building = true;
    // RunBuild updates step before each stage, so a fault names the stage that failed.
    QString step = QStringLiteral("Save");
    bool built = false;
    try {
        built = RunBuild(index, m_assemblerChoice, step, programFile);
    } catch (const BuildFault &fault) {
        // The title reads "Error #75/" plus the program title; the body gives the description, the
        // document index and the failing step.
        m_prompts.Message(Prompts::Icon::Warning,
                          QStringLiteral("Error #") + QString::number(fault.Number) + QLatin1Char('/') + ProgramTitle(),
                          fault.Description + QStringLiteral("\r\nCompile (") + QString::number(index) +
                              QStringLiteral(")\r\n") + step);
    }
    m_building = false;
    // What waited for the build runs once the command that started it has finished.
    if (!m_afterBuild.isEmpty())
        QTimer::singleShot(0, this, [this] {
            // The list is emptied before the actions run, so an action that queues again adds to a
            // fresh list rather than to the one being walked.
            const QList<std::function<void()>> waiting = std::exchange(m_afterBuild, {});
            for (const auto &action : waiting)
                action();
        });
    return built;
}

// The steps of one build; the assembler choice and the document's names are those of its start.
bool frmEdit::RunBuild(int index, int assemblerChoice, QString &step, QString *programFile) {
    // A document that could not be saved is not built: the file on disk holds other text.
    if (!SaveDocument(index, false))
        return false;

    // assemblerChoice is not range-checked here; SelectChoice keeps m_assemblerChoice inside
    // Assemblers.
    const AssemblerEntry &assembler = Assemblers[assemblerChoice];
    const QString programName = QLatin1String(assembler.Program);
    // findExecutable gives an empty string when the name is not on the search path, which the next
    // test catches.
    const QString program = assembler.InProgramFolder ? ProgramFolder() + programName
                                                      : QStandardPaths::findExecutable(programName);
    if (program.isEmpty() || !QFileInfo(program).isFile()) {
        m_prompts.Message(Prompts::Icon::Warning, QStringLiteral("Error - Compiler not found"),
                          QStringLiteral("The compiler was not found in the program folder.\r\nFile name: ") +
                              (assembler.InProgramFolder ? program : programName) +
                              QStringLiteral("\r\n\r\nMake sure that this file exists."));
        return false;
    }
    // A document without a tab name is not built, and nothing is reported.
    if (m_documents->TabName(index).isEmpty())
        return false;
    const BuildNames names = NamesOfDocument(m_documents->TabPath(index));
    const QString resultFile = names.ResultFile();

    // Removing the old result first lets RunUntilResult tell a missing result from a stale one.
    step = QStringLiteral("Delete old result file");
    RemoveIfPresent(resultFile);
    step = QStringLiteral("Write new batch file");
    // The same script file is written again for the link step below.
    const QString script = ScriptFile();
    WriteScript(script, BuildScriptText(assemblerChoice, program, names));
    step = QStringLiteral("Run batch file");
    RunUntilResult(script, resultFile);

    step = QStringLiteral("Successful");
    // What a reader that cannot tell leaves: the built file, no line.
    BuildDiagnostic result{QString(), names.FileName, -1};
    const bool success = IsSuccessful(resultFile, assemblerChoice, &result);
    // Listed even on success, so warnings reach the panel; the result file is read a second time
    // here.
    ListBuildDiagnostics(resultFile, assemblerChoice, index, names.Folder);
    if (!success) {
        // With no line found, Line stays -1 and only the built document is focused and its message
        // shown.
        GotoErrorLine(result, index, names.Folder);
        step = QStringLiteral("Done");
        return false;
    }
    if (assemblerChoice == AssemblerTasm) {
        // The linker's output is not judged: it must leave the program file.
        RemoveIfPresent(resultFile);
        WriteScript(script, LinkScriptText(ProgramFolder() + QLatin1String(Linker), names));
        RunUntilResult(script, resultFile);
    }

    const QString programPath = names.Folder + names.Stem + QStringLiteral(".PRG");
    // Deleted before the search, so a build that writes no .bin leaves no older program to run.
    RemoveIfPresent(programPath);
    // The assembler's output is found whatever its letter case and renamed to the .PRG name.
    const QString written = FindIgnoringCase(names.Folder, names.Stem + QStringLiteral(".bin"));
    if (written.isEmpty()) {
        // The result file opens in a new document, so its text shows why nothing was produced.
        m_documents->NewDocument(true);
        LoadFile(resultFile);
        Status(QStringLiteral("Not compiled."));
        step = QStringLiteral("Done");
        return false;
    }
    // The errno is the fault number, so the message shows the system's error text with the target
    // path.
    if (std::rename(QFile::encodeName(written).constData(), QFile::encodeName(programPath).constData()) != 0)
        throw BuildFault{errno, QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral(": ") + programPath};
    Status(QStringLiteral("Compile successful (") + QString::number(QFileInfo(programPath).size()) +
           QStringLiteral(" bytes)"));
    step = QStringLiteral("Done");
    if (programFile)
        *programFile = programPath;
    return true;
}

// False on an unreadable or unparseable result, after a warning; result is replaced only when the
// verdict could be read.
bool frmEdit::IsSuccessful(const QString &resultFile, int assemblerChoice, BuildDiagnostic *result) {
    QFile file(resultFile);
    if (!file.open(QIODevice::ReadOnly)) {
        m_prompts.Message(Prompts::Icon::Warning, QStringLiteral("Error #%1/").arg(FileAccessError) + ProgramTitle(),
                          file.errorString() + QStringLiteral("\r\nIsSuccessful"));
        return false;
    }
    const BuildVerdict verdict = ReadBuildResult(QString::fromLocal8Bit(file.readAll()), assemblerChoice);
    if (!verdict.ReadFault.isEmpty()) {
        m_prompts.Message(Prompts::Icon::Warning,
                          QStringLiteral("Error #%1/").arg(InputPastEndOfFile) + ProgramTitle(),
                          verdict.ReadFault + QStringLiteral("\r\nIsSuccessful"));
        return false;
    }
    *result = FirstDiagnostic(verdict, result->File);
    return verdict.Success;
}

void frmEdit::GotoErrorLine(const BuildDiagnostic &result, int builtIndex, const QString &folder) {
    activateWindow();
    if (m_documents->IsValid(builtIndex) && m_documents->Editor(builtIndex)->isVisible())
        m_documents->Editor(builtIndex)->setFocus();
    // Lets activation and focus take effect before tabs are switched or files loaded.
    QCoreApplication::processEvents();

    // A diagnostic with no file name stays in the built document.
    int target = builtIndex;
    if (!result.File.isEmpty()) {
        // The assembler ran in the document's folder, so a relative name starts there.
        const QString path = QDir::cleanPath(QDir(folder).absoluteFilePath(result.File));
        target = -1;
        // An exact path match wins; only when none exists is a case-insensitive match on tab name
        // or path accepted.
        for (int i = 0; i < m_documents->Count() && target < 0; ++i)
            if (m_documents->TabPath(i) == path)
                target = i;
        for (int i = 0; i < m_documents->Count() && target < 0; ++i)
            if (m_documents->TabName(i).compare(result.File, Qt::CaseInsensitive) == 0 ||
                m_documents->TabPath(i).compare(path, Qt::CaseInsensitive) == 0)
                target = i;
        if (target >= 0) {
            m_documents->SelectTab(target);
        } else {
            // When found is empty, LoadFile returns false and the new document stays empty, with
            // its tab selected.
            m_documents->NewDocument(true);
            target = m_documents->Current();
            // qorv names its main file in lower case; a name not found leaves the document empty.
            const QString found = QFileInfo(path).isFile()
                                      ? path
                                      : FindIgnoringCase(QFileInfo(path).path(), QFileInfo(path).fileName());
            LoadFile(found);
        }
    }
    // Shown after the file is opened, whose own message would hide it.
    Status(result.Message);
    if (result.Line > 0 && m_documents->IsValid(target)) {
        EditorControl *editor = m_documents->Editor(target);
        const Range error{result.Line, 0, result.Line, editor->GetLineLength(result.Line)};
        const int context = std::min(result.Line + 10, editor->LineCount() - 1);
        editor->SelectLine(context, true);
        editor->SetSelection(error, true);
    }
}

// An empty path, which a failed build leaves, starts nothing and reports nothing.
bool frmEdit::RunInEmulator(const QString &programFile) {
    if (programFile.isEmpty())
        return false;
    const EmulatorEntry &entry = Emulators[m_emulatorChoice];
    // Choice 3 reads the setting named EmulatorProgram followed by "3".
    const QString settingKey = QLatin1String(Setting::EmulatorProgram) + QString::number(m_emulatorChoice);
    const QString configured = m_settings.ReadOption(settingKey, QString()).trimmed();
    QString emulator;
    QString shown;
    if (!configured.isEmpty()) {
        shown = configured;
        // A value with a slash is used as a path and only if executable; a bare name is looked up
        // on the search path.
        emulator = configured.contains(QLatin1Char('/')) ? (IsProgramFile(configured) ? configured : QString())
                                                         : QStandardPaths::findExecutable(configured);
    } else {
        // The message names the first program even when a later one was also tried.
        shown = (entry.InProgramFolder ? ProgramFolder() : QString()) + QLatin1String(entry.Programs[0]);
        // Names are tried in order until one resolves; for a program-folder row each name is
        // looked for there first, then on the search path, before the next name is tried.
        for (const char *name : entry.Programs) {
            if (!name || !emulator.isEmpty())
                continue;
            if (entry.InProgramFolder && IsProgramFile(ProgramFolder() + QLatin1String(name)))
                emulator = ProgramFolder() + QLatin1String(name);
            else
                emulator = QStandardPaths::findExecutable(QLatin1String(name));
        }
    }
    if (emulator.isEmpty()) {
        // Only the settings file's path is taken, to tell the user where the override goes.
        const QString store = QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Marlinde"),
                                        QStringLiteral("Marlinde"))
                                  .fileName();
        m_prompts.Message(Prompts::Icon::Warning, QStringLiteral("Error - Emulator not found"),
                          QStringLiteral("The emulator cannot be found in the program folder.\r\nFile name: ") + shown +
                              QStringLiteral("\r\n\r\nMake sure that this file exists.\r\n\r\n"
                                             "Another emulator can be named by the setting ") +
                              settingKey + QStringLiteral(" in section [Options] of ") + store + QLatin1Char('.'));
        return false;
    }
    // The emulator starts in the program file's folder, where relative paths it writes or reads
    // then resolve.
    if (!m_launcher->StartDetached(emulator, EmulatorArguments(emulator, programFile),
                                   QFileInfo(programFile).absolutePath())) {
        m_prompts.Message(Prompts::Icon::Warning, QStringLiteral("Error - Emulator not started"),
                          QStringLiteral("The emulator could not be started.\r\nFile name: ") + emulator);
        return false;
    }
    return true;
}
