#include "platform/SourceLexer.h"

#include <Qsci/qsciscintilla.h>

namespace {

QStringList Entries(const QString &list) {
    QStringList entries = list.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString &entry : entries)
        entry.remove(QLatin1Char('\r'));
    entries.removeAll(QString());
    return entries;
}

bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

bool IsHexDigit(QChar c) {
    return c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

void Append(std::vector<StyledRun> &runs, int length, int style) {
    if (length <= 0)
        return;
    if (!runs.empty() && runs.back().Style == style)
        runs.back().Length += length;
    else
        runs.push_back({length, style});
}

} // namespace

std::vector<StyledRun> TokenizeLine(const QString &line, const LanguageDefinition &language) {
    const QStringList comments = Entries(language.SingleLineComments);
    const QStringList delimiters = Entries(language.StringDelims);
    const QStringList keywords = Entries(language.Keywords);
    const Qt::CaseSensitivity cs = language.CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QStringList symbolOperators, wordOperators;
    for (const QString &op : Entries(language.Operators))
        (IsWordChar(op.front()) ? wordOperators : symbolOperators).append(op);
    const QChar escape = language.EscapeChar.isEmpty() ? QChar() : language.EscapeChar.front();

    std::vector<StyledRun> runs;
    const int n = line.size();
    int i = 0;
    while (i < n) {
        bool matched = false;
        for (const QString &marker : comments) {
            if (line.mid(i, marker.size()) == marker) {
                Append(runs, n - i, StyleComment);
                return runs;
            }
        }
        for (const QString &delim : delimiters) {
            if (line.mid(i, delim.size()) != delim)
                continue;
            int j = i + delim.size();
            while (j < n && line.mid(j, delim.size()) != delim)
                j += (!escape.isNull() && line[j] == escape && j + 1 < n) ? 2 : 1;
            j = qMin(n, j + static_cast<int>(delim.size()));
            Append(runs, j - i, StyleString);
            i = j;
            matched = true;
            break;
        }
        if (matched)
            continue;

        const QChar c = line[i];
        const bool hexStart = c == QLatin1Char('$') && i + 1 < n && IsHexDigit(line[i + 1]);
        const bool binStart =
            c == QLatin1Char('%') && i + 1 < n && (line[i + 1] == QLatin1Char('0') || line[i + 1] == QLatin1Char('1'));
        if (c.isDigit() || hexStart || binStart) {
            int j = i + 1;
            while (j < n && IsWordChar(line[j]))
                ++j;
            Append(runs, j - i, StyleNumber);
            i = j;
            continue;
        }
        if (IsWordChar(c)) {
            int j = i + 1;
            while (j < n && IsWordChar(line[j]))
                ++j;
            const QString word = line.mid(i, j - i);
            int style = StyleText;
            if (keywords.contains(word, cs))
                style = StyleKeyword;
            else if (wordOperators.contains(word, cs))
                style = StyleOperator;
            Append(runs, j - i, style);
            i = j;
            continue;
        }
        int longest = 0;
        for (const QString &op : symbolOperators)
            if (op.size() > longest && line.mid(i, op.size()) == op)
                longest = op.size();
        if (longest > 0) {
            Append(runs, longest, StyleOperator);
            i += longest;
            continue;
        }
        Append(runs, 1, StyleText);
        ++i;
    }
    return runs;
}

SourceLexer::SourceLexer(QObject *parent) : QsciLexerCustom(parent) {}

void SourceLexer::SetDefinition(const LanguageDefinition &definition) {
    m_definition = definition;
    if (QsciScintilla *sci = editor())
        sci->recolor();
}

const char *SourceLexer::language() const { return "Source"; }

QString SourceLexer::description(int style) const {
    switch (style) {
    case StyleText: return QStringLiteral("Text");
    case StyleNumber: return QStringLiteral("Number");
    case StyleKeyword: return QStringLiteral("Keyword");
    case StyleOperator: return QStringLiteral("Operator");
    case StyleComment: return QStringLiteral("Comment");
    case StyleString: return QStringLiteral("String");
    default: return QString();
    }
}

void SourceLexer::styleText(int start, int end) {
    QsciScintilla *sci = editor();
    if (!sci)
        return;
    const int firstLine = static_cast<int>(sci->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, start));
    const int lastLine = static_cast<int>(sci->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, end));
    startStyling(static_cast<int>(sci->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, firstLine)));
    for (int line = firstLine; line <= lastLine; ++line) {
        const long from = sci->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line);
        const long next = line + 1 < sci->lines() ? sci->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line + 1)
                                                  : sci->SendScintilla(QsciScintilla::SCI_GETLENGTH);
        QString text = sci->text(line);
        while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        int offset = 0;
        long styled = 0;
        for (const StyledRun &run : TokenizeLine(text, m_definition)) {
            const QString piece = text.mid(offset, run.Length);
            const int bytes = sci->isUtf8() ? static_cast<int>(piece.toUtf8().size()) : run.Length;
            setStyling(bytes, run.Style);
            offset += run.Length;
            styled += bytes;
        }
        // Whatever the conversion could not account for, and the line end, is plain text.
        if (from + styled < next)
            setStyling(static_cast<int>(next - from - styled), StyleText);
    }
}
