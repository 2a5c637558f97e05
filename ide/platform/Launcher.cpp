/*
 * Starts a program detached through QProcess and reports whether it started, without waiting for
 * it.
 */
#include "platform/Launcher.h"

#include <QProcess>

bool ProcessLauncher::StartDetached(const QString &program, const QStringList &arguments,
                                    const QString &workingFolder) {
    return QProcess::startDetached(program, arguments, workingFolder);
}
