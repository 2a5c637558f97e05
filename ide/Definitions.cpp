/*
 * Finds where a name is defined in assembler source, as a label, equate, macro, structure or
 * structure field, and follows include directives into other files. Cut reduces each line to a
 * column-0 label, the words and "=" signs after it with their columns, and the first string
 * literal. Finder walks a file's lines with Cut and recurses into each resolved include; one
 * visited set, shared across the whole lookup, lets each file be read at most once. Macro bodies
 * are read apart, so that names declared local there count only when the lookup starts inside that
 * macro.
 */
#include "Definitions.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

// Letters, "_", "." and "?" may start a name; digits may only continue one, through InName.
bool StartsName(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           c == QLatin1Char('_') || c == QLatin1Char('.') || c == QLatin1Char('?');
}

bool InName(QChar c) { return StartsName(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')); }

// One source line cut into what matters here: the label field, the words after it and an include's
// file name. A ";" outside quotes, or "*" in the first column, starts a comment.
struct Statement {
    QString Label;
    int LabelColumn = 0;
    QStringList Words; // identifiers and "=" after the label, in order
    QList<int> Columns;
    QString String; // the first string literal
    QString Text;   // the line without its comment
};

Statement Cut(const QString &line) {
    Statement statement;
    // A "*" in column 0 makes the whole line a comment, so the statement comes back empty, Text
    // included.
    if (line.startsWith(QLatin1Char('*')))
        return statement;
    int i = 0;
    const int size = static_cast<int>(line.size());
    bool stringSeen = false;
    while (i < size) {
        const QChar c = line[i];
        if (c == QLatin1Char(';'))
            break;
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // An unclosed quote runs to the end of the line. Only the first literal is stored, but
            // every literal is skipped, so nothing inside a string is read as a word or a comment.
            const int end = static_cast<int>(line.indexOf(c, i + 1));
            if (!stringSeen)
                statement.String = line.mid(i + 1, (end < 0 ? size : end) - i - 1);
            stringSeen = true;
            i = end < 0 ? size : end + 1;
            continue;
        }
        // Consuming a number's letters here keeps "$c0" from yielding a word "c0".
        if (c.isDigit() || c == QLatin1Char('$') || c == QLatin1Char('@')) {
            // A number, digits and letters alike (0x1F, $c0, 16#FF).
            ++i;
            while (i < size && (InName(line[i]) || line[i] == QLatin1Char('#')))
                ++i;
            continue;
        }
        if (StartsName(c)) {
            const int start = i;
            while (i < size && InName(line[i]))
                ++i;
            const QString word = line.mid(start, i - start);
            // Only a name at column 0 is a label; in " lda x" both names are words.
            if (start == 0) {
                statement.Label = word;
                statement.LabelColumn = 0;
            } else {
                statement.Words << word;
                statement.Columns << start;
            }
            continue;
        }
        if (c == QLatin1Char('=')) {
            statement.Words << QStringLiteral("=");
            statement.Columns << i;
        }
        ++i;
    }
    // i stops at ";" or at the end, so Text is the statement without its comment.
    statement.Text = line.left(i).trimmed();
    return statement;
}

bool Is(const QStringList &words, int index, const char *keyword) {
    // An index past the end answers false, so callers can test Words[1] without checking the size.
    return index < words.size() && words[index].compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

bool IsDataInclude(const QString &name) {
    // The assembler loads only these spellings as data; ".BIN" is read as source.
    return name.endsWith(QLatin1String(".bin")) || name.endsWith(QLatin1String(".s19")) ||
           name.endsWith(QLatin1String(".hex"));
}

class Finder {
public:
    Finder(const QString &name, const SourceText &text, const QStringList &searchPath, const QString &folder)
        : m_name(name), m_text(text), m_searchPath(searchPath), m_folder(folder) {}

    // Reads one file and, at each include directive, the file it names.
    void Search(const QString &path, const QString &content) {
        // A trailing "\r" is removed from each line, so CR LF files read like LF ones.
        const QStringList lines = content.split(QLatin1Char('\n'));
        int structDepth = 0;
        for (int i = 0; i < lines.size(); ++i) {
            QString raw = lines[i];
            if (raw.endsWith(QLatin1Char('\r')))
                raw.chop(1);
            const Statement s = Cut(raw);
            // Inside a structure only field definitions are looked for, until "end struct"; labels
            // and includes there are not followed.
            if (structDepth > 0) {
                if (Is(s.Words, 0, "end") && Is(s.Words, 1, "struct")) {
                    structDepth = 0;
                } else if ((Is(s.Words, 0, "db") || Is(s.Words, 0, "dw") || Is(s.Words, 0, "dd") ||
                            Is(s.Words, 0, "ds") || Is(s.Words, 0, "label")) &&
                           s.Words.size() > 1 && s.Words[1] == m_name) {
                    // Columns[1] is the column of the field name, the word after the db, dw, dd,
                    // ds or label keyword.
                    Add(path, i, s.Columns[1], QStringLiteral("field"), s.Text);
                }
                continue;
            }
            if (!s.Label.isEmpty() && Is(s.Words, 0, "macro")) {
                if (s.Label == m_name)
                    Add(path, i, 0, QStringLiteral("macro"), s.Text);
                // MacroBody consumes the body and answers the endm index, so the loop's ++i
                // resumes after the endm line.
                i = MacroBody(path, lines, i + 1);
                continue;
            }
            if (!s.Label.isEmpty() && s.Label == m_name) {
                // "x equ 5", "x set 5" and "x = 5" count as equates; any other labelled line
                // counts as a label.
                const bool equate = Is(s.Words, 0, "equ") || Is(s.Words, 0, "set") ||
                                    (!s.Words.isEmpty() && s.Words[0] == QLatin1String("="));
                Add(path, i, 0, equate ? QStringLiteral("equate") : QStringLiteral("label"), s.Text);
            }
            // Only an unlabelled "struct point" opens a structure; the name after it is itself a
            // definition.
            if (s.Label.isEmpty() && Is(s.Words, 0, "struct")) {
                structDepth = 1;
                if (s.Words.size() > 1 && s.Words[1] == m_name)
                    Add(path, i, s.Columns[1], QStringLiteral("structure"), s.Text);
            } else if (Is(s.Words, 0, "include") && !s.String.isEmpty() && !IsDataInclude(s.String)) {
                const QString found = ResolveInclude(s.String, m_folder, m_searchPath, m_text);
                // Marking a file before reading it keeps include cycles finite: a file that
                // includes itself, or two that include each other, are each read once.
                if (!found.isEmpty() && !m_visited.contains(found)) {
                    m_visited.insert(found);
                    // When m_text gives no text for the file, the include is skipped.
                    if (const std::optional<QString> included = m_text(found))
                        Search(found, *included);
                }
            }
        }
    }

    // Lines from first to the endm line: labels defined in them are found, except the body's local
    // names, which exist only inside the body. Answers the index of the endm line.
    int MacroBody(const QString &path, const QStringList &lines, int first) {
        int end = first;
        QSet<QString> locals;
        QList<std::pair<int, Statement>> body;
        for (; end < lines.size(); ++end) {
            QString raw = lines[end];
            if (raw.endsWith(QLatin1Char('\r')))
                raw.chop(1);
            const Statement s = Cut(raw);
            // "endm" may stand in the label column or after it.
            const QString leading = !s.Label.isEmpty() ? s.Label : s.Words.value(0);
            if (leading.compare(QLatin1String("endm"), Qt::CaseInsensitive) == 0)
                break;
            // Local names are gathered over the whole body before matching, so a label defined
            // before its "local" line still counts as local.
            if (s.Label.isEmpty() && Is(s.Words, 0, "local"))
                for (int w = 1; w < s.Words.size(); ++w)
                    locals.insert(s.Words[w]);
            body.append({end, s});
        }
        // The asked line counts as inside from the macro line itself (first - 1) through the endm
        // line.
        const bool askedHere = path == m_askedPath && m_askedLine >= first - 1 && m_askedLine <= end;
        for (const auto &[index, s] : body) {
            if (s.Label != m_name)
                continue;
            // A local label is kept only when asked from inside this macro; from anywhere else it
            // is not reported at all.
            if (locals.contains(s.Label)) {
                if (askedHere)
                    m_locals.append({path, index, 0, QStringLiteral("local label"), s.Text});
            } else {
                Add(path, index, 0, QStringLiteral("label"), s.Text);
            }
        }
        // Once set, the answer holds only the local definitions, hiding same-named labels
        // elsewhere.
        if (askedHere && locals.contains(m_name))
            m_inLocalScope = true;
        return end;
    }

    void AskedAt(const QString &path, int line) {
        m_askedPath = path;
        m_askedLine = line;
    }
    void MarkVisited(const QString &path) { m_visited.insert(path); }

    QList<Definition> Result() const { return m_inLocalScope ? m_locals : m_found; }

private:
    void Add(const QString &path, int line, int column, const QString &kind, const QString &text) {
        m_found.append({path, line, column, kind, text});
    }

    QString m_name;
    // Held by reference, so the SourceText passed in must outlive the Finder.
    const SourceText &m_text;
    QStringList m_searchPath;
    QString m_folder;
    QSet<QString> m_visited;
    QList<Definition> m_found;
    QList<Definition> m_locals;
    bool m_inLocalScope = false;
    QString m_askedPath;
    int m_askedLine = -1;
};

} // namespace

QString NameAt(const QString &lineText, int column) {
    const int size = static_cast<int>(lineText.size());
    // A caret just after a name takes that name. Example: "lda count" at column 9 (the end) steps
    // back to 8 and gives "count".
    column = qBound(0, column, size);
    if ((column == size || !InName(lineText[column])) && column > 0 && InName(lineText[column - 1]))
        --column;
    if (column >= size || !InName(lineText[column]))
        return QString();
    int start = column;
    while (start > 0 && InName(lineText[start - 1]))
        --start;
    int end = column;
    while (end < size && InName(lineText[end]))
        ++end;
    // A run that starts with a digit, such as "12ab", is a number, not a name.
    if (!StartsName(lineText[start]))
        return QString();
    if (start > 0) {
        // $c0de, @17 and 16#FF are numbers.
        const QChar before = lineText[start - 1];
        if (before == QLatin1Char('$') || before == QLatin1Char('@'))
            return QString();
        // "FF" after a "#" that follows a digit is a number, while "#FF" alone leaves "FF" a name.
        if (before == QLatin1Char('#') && start > 1 && lineText[start - 2].isDigit())
            return QString();
    }
    return lineText.mid(start, end - start);
}

QStringList IncludeSearchPath() {
    // Entries are separated by ";", and empty entries are dropped.
    return qEnvironmentVariable("INCLUDE").split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

QString ResolveInclude(const QString &name, const QString &folder, const QStringList &searchPath,
                       const SourceText &text) {
    // The document's folder is tried first, and relative search path entries also resolve against
    // it.
    QStringList candidates{QDir(folder).absoluteFilePath(name)};
    for (const QString &entry : searchPath) {
        const QString joined = entry.endsWith(QLatin1Char('/')) ? entry + name : entry + QLatin1Char('/') + name;
        candidates << QDir(folder).absoluteFilePath(joined);
    }
    for (const QString &candidate : candidates)
        if (text(QDir::cleanPath(candidate)))
            return QDir::cleanPath(candidate);
    return QString();
}

QList<Definition> FindDefinitions(const QString &name, const QString &documentPath, const QString &documentText,
                                  int line, const SourceText &text, const QStringList &searchPath) {
    if (name.isEmpty())
        return {};
    // A document with no path resolves its includes against the current directory.
    const QString folder = documentPath.isEmpty() ? QDir::currentPath() : QFileInfo(documentPath).absolutePath();
    Finder finder(name, text, searchPath, folder);
    finder.AskedAt(documentPath, line);
    // Marking the document itself stops an include from leading back into it.
    if (!documentPath.isEmpty())
        finder.MarkVisited(QDir::cleanPath(QFileInfo(documentPath).absoluteFilePath()));
    // The document is searched in the text passed in; text is used only for included files.
    finder.Search(documentPath, documentText);
    return finder.Result();
}
