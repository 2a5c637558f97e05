#pragma once
// Starting an outside program without waiting for it: a program and its arguments, no shell, so
// an argument with blanks or shell characters arrives as one. Tests put a recorder in its place.

#include <QString>
#include <QStringList>

class Launcher {
public:
    virtual ~Launcher() = default;
    // Whether the program was started.
    virtual bool StartDetached(const QString &program, const QStringList &arguments, const QString &workingFolder) = 0;
};

class ProcessLauncher : public Launcher {
public:
    bool StartDetached(const QString &program, const QStringList &arguments, const QString &workingFolder) override;
};
