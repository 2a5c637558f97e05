#pragma once
// The build script: the shell commands that run one assembler on one document in its folder and
// leave the assembler's standard output in RESULT.TXT, which appears complete, by rename, last.

#include <QString>

// Where a build of one document reads and writes.
struct BuildNames {
    QString Folder;   // the document's folder, ending in "/"
    QString FileName; // the document's name without folder
    // The name without its last extension, as the assemblers name their output: my.game.asm -> my.game
    QString Stem;
    QString ResultFile() const { return Folder + QStringLiteral("RESULT.TXT"); }
};

BuildNames NamesOfDocument(const QString &path);

// The text in shell single-quote form: the shell hands it on unchanged, whatever it holds.
QString ShellQuoted(const QString &text);

// The script text. program: the assembler's full path; for TASM's link step, COMLINK's. The
// assembler's status is the script's status.
QString BuildScriptText(int assemblerChoice, const QString &program, const BuildNames &names);
QString LinkScriptText(const QString &linker, const BuildNames &names);
