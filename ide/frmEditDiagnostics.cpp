// Every diagnostic of a build: the "Build output" panel, going to an entry, next and previous
// error, the margin marks of the lines in error; after a good build, the values shown on hover; and
// the labels a VICE emulator's monitor gets.

#include "frmEdit.h"

#include "BuildOutput.h"
#include "BuildResult.h"
#include "DocumentManager.h"
#include "Navigation.h"
#include "Settings.h"
#include "SymbolValues.h"
#include "ViceMonitor.h"
#include "platform/EditorControl.h"
#include "platform/SettingsStore.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMenu>

// The panel starts hidden; its toggle is placed before the first separator of the View menu, or
// appended when the menu has none.
void frmEdit::CreateBuildOutput() {
    m_buildOutput = new BuildOutput(this);
    addDockWidget(Qt::BottomDockWidgetArea, m_buildOutput);
    m_buildOutput->hide();
    connect(m_buildOutput, &BuildOutput::Activated, this, &frmEdit::GotoListedError);
    // With the other parts of the window that View shows and hides.
    QAction *before = nullptr;
    for (QAction *item : mnuView->actions())
        if (!before && item->isSeparator())
            before = item;
    mnuView->insertAction(before, m_buildOutput->toggleViewAction());

    // Both step through the panel's list and then go through GotoListedError.
    mnuCompileNextError = MakeAction("mnuCompileNextError", QStringLiteral("&Next error"));
    connect(mnuCompileNextError, &QAction::triggered, this, &frmEdit::NextError);
    mnuCompilePrevError = MakeAction("mnuCompilePrevError", QStringLiteral("&Previous error"));
    connect(mnuCompilePrevError, &QAction::triggered, this, &frmEdit::PreviousError);
    mnuCompile->addSeparator()->setObjectName(QStringLiteral("mnuCompile2"));
    mnuCompile->addActions({mnuCompileNextError, mnuCompilePrevError});
}

// The result file is read again here; when it cannot be opened, the verdict stays as constructed
// and the panel lists what that holds.
void frmEdit::ListBuildDiagnostics(const QString &resultFile, int assemblerChoice, int builtIndex,
                                   const QString &folder) {
    QFile file(resultFile);
    BuildVerdict verdict;
    if (file.open(QIODevice::ReadOnly))
        verdict = ReadBuildResult(QString::fromLocal8Bit(file.readAll()), assemblerChoice);
    m_buildOutput->List(verdict.Diagnostics, folder, builtIndex);
    // Values shown on hover are remembered only after a successful qorv build of the built
    // document.
    if (verdict.Success && assemblerChoice == AssemblerQorv)
        m_navigation->Values().Remember(m_documents->TabPath(builtIndex));
    ShowErrorMarks();
}

// Lines are grouped by cleaned path; a diagnostic with no file belongs to the built document.
// Every open editor is given its list, an empty one when no diagnostic names it, so marks from an
// earlier build disappear.
void frmEdit::ShowErrorMarks() {
    QHash<QString, QList<int>> lines; // by file
    for (int row = 0; row < m_buildOutput->Count(); ++row) {
        const BuildDiagnostic &diagnostic = m_buildOutput->At(row);
        // A diagnostic without a line has nothing to mark.
        if (diagnostic.Line < 0)
            continue;
        const int built = m_buildOutput->BuiltIndex();
        const QString path = diagnostic.File.isEmpty() ? m_documents->TabPath(built) : m_buildOutput->PathOf(diagnostic);
        lines[QDir::cleanPath(path)].append(diagnostic.Line);
    }
    for (int i = 0; i < m_documents->Count(); ++i) {
        const QString path = m_documents->TabPath(i);
        // An untitled document never matches a diagnostic, so it gets no marks.
        m_documents->Editor(i)->SetErrorLines(path.isEmpty() ? QList<int>() : lines.value(QDir::cleanPath(path)));
    }
}

// A row outside the list does nothing, so stepping past either end is harmless.
void frmEdit::GotoListedError(int row) {
    if (row < 0 || row >= m_buildOutput->Count())
        return;
    m_buildOutput->SetCurrentRow(row);
    GotoErrorLine(m_buildOutput->At(row), m_buildOutput->BuiltIndex(), m_buildOutput->Folder());
}

void frmEdit::NextError() { GotoListedError(m_buildOutput->Step(+1)); }

void frmEdit::PreviousError() { GotoListedError(m_buildOutput->Step(-1)); }

// Labels are added only for a VICE program and the qorv assembler; otherwise the program file is
// the only argument.
QStringList frmEdit::EmulatorArguments(const QString &emulator, const QString &programFile) {
    const QString vice = m_settings.ReadOption(QLatin1String(Setting::EmulatorIsVice) + QString::number(m_emulatorChoice),
                                               QString());
    // The setting counts only when it reads exactly "1" after trimming.
    if (!IsViceProgram(emulator, vice.trimmed() == QLatin1String("1")) || m_assemblerChoice != AssemblerQorv)
        return {programFile};
    // qorv wrote the debug file beside the program, named after the source in lower case.
    const QFileInfo program(programFile);
    // For /x/game.PRG the labels go to /x/game.vs.
    const QString labels = program.absolutePath() + QLatin1Char('/') + program.completeBaseName() + QStringLiteral(".vs");
    QString error;
    // A failed write still starts the emulator, without labels, and the status line gives the
    // reason.
    if (!WriteViceLabels(DebugFileFor(programFile), labels, &error)) {
        Status(QStringLiteral("Started without labels: ") + error);
        return {programFile};
    }
    return {QStringLiteral("-moncommands"), labels, programFile};
}
