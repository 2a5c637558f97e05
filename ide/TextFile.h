#pragma once
// Reading the editor's own text files (shortcut.ini, autocode.ini) and trimming their lines.

#include <QString>
#include <QStringList>

// Leading and trailing spaces and tab characters removed; other blanks stay.
QString TrimBlanks(const QString &text);

// The lines of a UTF-8 text file without their line ends (LF or CR LF); a final line end does not
// start another line. False, with no lines, when the file cannot be read.
bool ReadTextLines(const QString &path, QStringList *lines);
