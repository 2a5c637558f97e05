#pragma once

#include <QString>

class Prompts;

// Whether another process holds the file. Linux has no such lock, and the build result appears by
// rename, complete; so the answer is false. A file that cannot be opened is reported.
bool IsFileLocked(const QString &path, Prompts &prompts);
