/*
 * Tests whether a file can be opened by trying to open it read-only and closing it again at once.
 * When the open fails, the system's error number and text are shown in a warning. The result is
 * false on both paths.
 */
#include "modCompiler.h"

#include "platform/Prompts.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

bool IsFileLocked(const QString &path, Prompts &prompts) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    // errno is copied before the message call, because that call could overwrite it.
    const int number = errno;
    prompts.Message(Prompts::Icon::Warning,
                    QStringLiteral("Error #") + QString::number(number) + QStringLiteral("/Marlinde"),
                    QString::fromLocal8Bit(std::strerror(number)) + QStringLiteral("\r\nIsFileLocked"));
    return false;
}
