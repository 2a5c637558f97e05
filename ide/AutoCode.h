#pragma once
// AutoCode snippets from autocode.ini: each "[Caption]" line starts a snippet whose body is the
// lines up to the next one; each snippet is an item of the AutoCode menu and goes in at the caret.

#include <QString>
#include <QStringList>
#include <vector>

class EditorControl;
class frmEdit;

struct Snippet {
    QString Caption;
    QStringList Lines; // unchanged, blank lines included
};

// Lines before the first header are not part of any snippet.
std::vector<Snippet> ParseAutoCode(const QStringList &lines);

// The snippet's text with the given line end between its lines. When the snippet starts with a tab
// and the text left of the caret does too, that first tab is left out.
QString SnippetText(const Snippet &snippet, const QString &lineEnd, const QString &leftOfCaret);

// Replaces the selection, or inserts at the caret, with the snippet in the editor's line ends;
// one undo step.
void InsertAutoCode(EditorControl &editor, const Snippet &snippet);

// Fills the window's AutoCode menu (items mnuAutoCode0, 1, ...); without snippets it stays hidden.
void LoadAutoCode(frmEdit &window, const QString &path);
