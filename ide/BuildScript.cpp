/*
 * Produces the text of a shell script that changes into the document's folder, runs an assembler
 * or the linker with its standard output in RESULT.TMP, and then renames that file to RESULT.TXT.
 * Every folder, program and file name goes through ShellQuoted, so spaces and quotes reach the
 * program as they are.
 */
#include "BuildScript.h"

#include "BuildResult.h"

#include <QFileInfo>

namespace {

// An argument the program cannot mistake for an option.
QString FileArgument(const QString &name) {
    // "-x.asm" becomes "./-x.asm", so the program sees a path rather than an option.
    return ShellQuoted(name.startsWith(QLatin1Char('-')) ? QStringLiteral("./") + name : name);
}

QString Script(const QString &folder, const QString &command) {
    // A failed cd exits with 1 before anything runs. The status is saved before mv, so the script
    // exits with the assembler's status rather than the rename's, and the rename happens whatever
    // that status is.
    return QStringLiteral("#!/bin/sh\n") + QStringLiteral("cd -- ") + ShellQuoted(folder) +
           QStringLiteral(" || exit 1\n") + command + QStringLiteral(" >RESULT.TMP\n") +
           QStringLiteral("status=$?; mv -f RESULT.TMP RESULT.TXT; exit $status\n");
}

} // namespace

BuildNames NamesOfDocument(const QString &path) {
    const QFileInfo info(path);
    BuildNames names;
    names.Folder = info.absolutePath();
    if (!names.Folder.endsWith(QLatin1Char('/')))
        names.Folder += QLatin1Char('/');
    names.FileName = info.fileName();
    const int dot = names.FileName.lastIndexOf(QLatin1Char('.'));
    // A dot at index 0 is not taken as an extension: ".asm" keeps its whole name as the stem.
    names.Stem = dot > 0 ? names.FileName.left(dot) : names.FileName;
    return names;
}

QString ShellQuoted(const QString &text) {
    QString quoted = text;
    // Each quote closes the quoted run, adds an escaped quote and reopens it: it's becomes
    // 'it'\''s'.
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString BuildScriptText(int assemblerChoice, const QString &program, const BuildNames &names) {
    QString command = ShellQuoted(program) + QLatin1Char(' ');
    switch (assemblerChoice) {
    case AssemblerDasm:
        // "-o", the stem and ".BIN" are quoted together, so a stem with spaces stays one argument.
        command += FileArgument(names.FileName) + QStringLiteral(" -v1 ") +
                   ShellQuoted(QStringLiteral("-o") + names.Stem + QStringLiteral(".BIN"));
        break;
    case AssemblerTasm:
        command += QStringLiteral("-65 -q ") + FileArgument(names.FileName);
        break;
    default:
        // -g: the debug file gives the values shown on hover and the labels for VICE's monitor.
        command += FileArgument(names.FileName) + QStringLiteral(" -i -n -g");
        break;
    }
    return Script(names.Folder, command);
}

QString LinkScriptText(const QString &linker, const BuildNames &names) {
    return Script(names.Folder, ShellQuoted(linker) + QLatin1Char(' ') +
                                    FileArgument(names.Stem + QStringLiteral(".OBJ")) + QStringLiteral(" -TH"));
}
