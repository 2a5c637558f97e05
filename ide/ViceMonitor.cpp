/*
 * Decides whether a program is a VICE emulator and writes a VICE label file from qorv's debug
 * file. WriteViceLabels reads the debug file, turns its symbols into label text with
 * MakeViceLabels and stores that text, reporting any failure through its error string.
 */
#include "ViceMonitor.h"

#include "DebugFile.h"
#include "ViceLabels.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const char *const ViceEmulators[] = {"x64sc", "x64", "x64dtv", "xscpu64", "x128", "xplus4", "xvic", "xpet", "xcbm2",
                                     "xcbm5x0"};

} // namespace

bool IsViceProgram(const QString &program, bool namedAsVice) {
    // Only the file name counts, compared exactly and case-sensitively, so "x64sc.exe" is not in
    // the list and passes only when namedAsVice is set.
    const QString name = QFileInfo(program).fileName();
    for (const char *vice : ViceEmulators)
        if (name == QLatin1String(vice))
            return true;
    return namedAsVice && name.startsWith(QLatin1Char('x'));
}

bool WriteViceLabels(const QString &debugFile, const QString &labelFile, QString *error) {
    qorvdebug::DebugInfo info;
    std::string failure;
    if (!qorvdebug::ReadDebugFile(QFile::encodeName(debugFile).toStdString(), info, failure)) {
        *error = QString::fromLocal8Bit(failure.c_str());
        return false;
    }
    const qorvdebug::ViceLabels labels = qorvdebug::MakeViceLabels(info);
    // QSaveFile writes to a temporary file and replaces the label file only at commit, so a failed
    // write leaves the previous labels in place.
    QSaveFile out(labelFile);
    if (!out.open(QIODevice::WriteOnly) || out.write(labels.Text.data(), static_cast<qint64>(labels.Text.size())) < 0 ||
        !out.commit()) {
        *error = labelFile + QStringLiteral(": ") + out.errorString();
        return false;
    }
    return true;
}
