#pragma once
// Where a name of the assembly source is defined: labels, equates (equ, set, =), macros,
// structures and their fields, and the local labels of a macro body. The document and every file
// it includes are searched, found as the build finds them, whether open in the editor or not.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct Definition {
    QString Path; // the file holding it; "" for an untitled document
    int Line = 0; // zero-based
    int Column = 0;
    QString Kind; // "label", "equate", "macro", "structure", "field", "local label"
    QString Text; // the defining line, without its comment
};

// The text of a file: an open document's own text, else the file on disk; none when neither exists.
using SourceText = std::function<std::optional<QString>(const QString &path)>;

// The identifier under (or just before) column, or "" when there is none or it is a number.
QString NameAt(const QString &lineText, int column);

// The folders of the INCLUDE list, in order.
QStringList IncludeSearchPath();

// An include directive's file as the build finds it: the build runs in the main document's folder,
// where the name as written is tried first, then each folder of the search path. "" when not found.
QString ResolveInclude(const QString &name, const QString &folder, const QStringList &searchPath,
                       const SourceText &text);

// Every definition of name in the document and its include files, in the order the assembler reads
// them. At a line inside a macro body whose local list holds name, only that body's label counts.
// documentPath may be "" (untitled); documentText is the document's own text; line is zero-based.
QList<Definition> FindDefinitions(const QString &name, const QString &documentPath, const QString &documentText,
                                  int line, const SourceText &text, const QStringList &searchPath);
