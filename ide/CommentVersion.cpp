#include "CommentVersion.h"

#include "modUtils.h"
#include "platform/EditorControl.h"

#include <limits>

namespace {

const QString VersionMark = QStringLiteral("; Version: ");

// The lines a command acts on: those of the selection, without an end line that the selection only
// touches at column 0; a bare caret means its line unless it stands at column 0.
bool SelectedLines(const EditorControl &editor, int *first, int *last) {
    const Range range = editor.GetSelection(true);
    *first = range.StartLine;
    *last = range.EndLine;
    if (range.StartLine == range.EndLine && range.StartColumn == range.EndColumn)
        return range.StartColumn != 0;
    if (range.EndColumn == 0)
        --*last;
    return *last >= *first;
}

} // namespace

void CommentBlock(EditorControl &editor) {
    int first, last;
    if (!SelectedLines(editor, &first, &last))
        return;
    Range selection = editor.GetSelection(true);
    const UndoGroup group(editor);
    for (int line = first; line <= last; ++line)
        editor.InsertText(QStringLiteral(";"), {line, 0});
    // An insertion at the selection collapses it; keep the block selected, marks included, so that
    // it can be uncommented at once.
    auto shifted = [&](int line, int column) {
        return line >= first && line <= last && column > 0 ? column + 1 : column;
    };
    selection.StartColumn = shifted(selection.StartLine, selection.StartColumn);
    selection.EndColumn = shifted(selection.EndLine, selection.EndColumn);
    editor.SetSelection(selection, false);
}

void UncommentBlock(EditorControl &editor) {
    int first, last;
    const Range remembered = editor.GetSelection(true);
    if (!SelectedLines(editor, &first, &last))
        return;
    const UndoGroup group(editor);
    for (int line = first; line <= last; ++line) {
        const QString text = editor.GetLineText(line);
        int column = 0;
        while (column < text.size() && (text[column] == QLatin1Char(' ') || text[column] == QLatin1Char('\t')))
            ++column;
        if (column >= text.size() || text[column] != QLatin1Char(';'))
            continue;
        editor.SetSelection({line, column, line, column + 1}, false);
        if (editor.SelectedText() == QLatin1String(";"))
            editor.DeleteSelection();
    }
    editor.SetSelection(remembered, false);
}

int StampVersion(EditorControl &editor) {
    QString text = editor.GetLineText(0);
    int number = 0;
    const int at = text.indexOf(VersionMark);
    if (at >= 0) {
        number = NumericInt(text.mid(at + VersionMark.size()));
        text.truncate(at);
    }
    const int next = number == std::numeric_limits<int>::max() ? number : number + 1;
    // The new line goes in before the old one is deleted: deleting first leaves a document of one
    // empty line when only an empty last line followed ("; demo" LF), and the insertion into it
    // would drop that line end. Neither step scrolls; the selection, which an insertion collapses,
    // is put back.
    const Range remembered = editor.GetSelection(false);
    const UndoGroup group(editor);
    editor.InsertLine(0, text + VersionMark + QString::number(next));
    editor.DeleteLine(1);
    editor.SetSelection(remembered, false);
    return next;
}

QString VersionedFileName(const QString &path, int number) {
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = path.left(slash + 1);
    QString name = path.mid(slash + 1);
    const int version = name.indexOf(QLatin1String("_v"), 0, Qt::CaseInsensitive);
    if (version >= 0)
        name.truncate(version);
    const int extension = name.indexOf(QLatin1String(".asm"), 0, Qt::CaseInsensitive);
    if (extension >= 0)
        name.truncate(extension);
    return folder + name + QStringLiteral("_v") + QString::number(number) + QStringLiteral(".asm");
}
