#pragma once
// Compile and Run with a VICE emulator: the program's labels go to the monitor through a command
// file made from the build's debug file.

#include <QString>

// Whether program is one of VICE's emulators: by its known names, or any program whose name
// starts with "x" when the setting says it is VICE.
bool IsViceProgram(const QString &program, bool namedAsVice);

// Writes the monitor command file ("al C:xxxx .name" lines) for a debug file. On failure error
// says why and nothing is written.
bool WriteViceLabels(const QString &debugFile, const QString &labelFile, QString *error);
