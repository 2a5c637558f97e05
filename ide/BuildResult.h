#pragma once
// Reading an assembler's captured console output: whether the build succeeded, and every
// diagnostic it names, in the order printed. Pure text in, verdict out; no files, no window.

#include <QList>
#include <QString>

// The assembler choices of the Compile menu.
enum AssemblerChoice { AssemblerQorv = 0, AssemblerDasm = 1, AssemblerTasm = 2 };

struct BuildDiagnostic {
    QString Message; // the line as the assembler printed it (TASM: the text after the line number)
    QString File;    // as the assembler wrote it, without quotes; "" when none is named
    int Line = -1;   // zero-based; -1 when no line is known
};

struct BuildVerdict {
    bool Success = false;
    QList<BuildDiagnostic> Diagnostics;
    // Set when the text is too short to judge at all (an empty result file): no verdict, no entries.
    QString ReadFault;
};

// text: the whole result file (LF or CR LF line ends). Any choice beyond the three succeeds unread.
BuildVerdict ReadBuildResult(const QString &text, int assemblerChoice);

// The result of a failed build as the status bar and the error navigation use it: the first
// diagnostic, or, when there is none, the built file with no line.
BuildDiagnostic FirstDiagnostic(const BuildVerdict &verdict, const QString &builtFileName);
