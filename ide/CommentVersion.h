#pragma once
// Line editing on one editor: comment marks and the version stamp of the first line.

#include <QString>

class EditorControl;

void CommentBlock(EditorControl &editor);
void UncommentBlock(EditorControl &editor);
// Raises the "; Version: " number at the end of line 0 and answers the new number.
int StampVersion(EditorControl &editor);

// path with its file name cut before "_v" and ".asm" (either case) and "_v" + number + ".asm" added.
QString VersionedFileName(const QString &path, int number);
