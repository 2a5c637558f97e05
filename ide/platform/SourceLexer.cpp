#include "platform/SourceLexer.h"

#include <Qsci/qsciscintilla.h>
#include <algorithm>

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

bool IsOctalDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('7'); }

void Append(std::vector<StyledRun> &runs, int length, int style) {
    if (length <= 0)
        return;
    if (!runs.empty() && runs.back().Style == style)
        runs.back().Length += length;
    else
        runs.push_back({length, style});
}

int WordEnd(QStringView line, int i) {
    while (i < line.size() && IsWordChar(line[i]))
        ++i;
    return i;
}

} // namespace

LanguageRules::LanguageRules(const LanguageDefinition &language)
    : m_caseSensitive(language.CaseSensitive), m_comments(Entries(language.SingleLineComments)),
      m_delimiters(Entries(language.StringDelims)),
      m_escape(language.EscapeChar.isEmpty() ? QChar() : language.EscapeChar.front()) {
    auto key = [this](const QString &word) { return m_caseSensitive ? word : word.toLower(); };
    for (const QString &keyword : Entries(language.Keywords))
        m_keywords.insert(key(keyword));
    for (const QString &op : Entries(language.Operators)) {
        if (IsWordChar(op.front()))
            m_wordOperators.insert(key(op));
        else
            m_symbolOperators.append(op);
    }
    std::stable_sort(m_symbolOperators.begin(), m_symbolOperators.end(),
                     [](const QString &a, const QString &b) { return a.size() > b.size(); });
}

bool LanguageRules::IsKeyword(QStringView word) const {
    return m_keywords.contains(m_caseSensitive ? word.toString() : word.toString().toLower());
}

bool LanguageRules::IsWordOperator(QStringView word) const {
    return !m_wordOperators.isEmpty() &&
           m_wordOperators.contains(m_caseSensitive ? word.toString() : word.toString().toLower());
}

std::vector<StyledRun> LanguageRules::Tokenize(QStringView line) const {
    std::vector<StyledRun> runs;
    const int n = static_cast<int>(line.size());
    int i = 0;
    while (i < n) {
        const QStringView rest = line.mid(i);
        if (std::any_of(m_comments.begin(), m_comments.end(),
                        [&](const QString &marker) { return rest.startsWith(marker); })) {
            Append(runs, n - i, StyleComment);
            return runs;
        }
        const auto delim = std::find_if(m_delimiters.begin(), m_delimiters.end(),
                                        [&](const QString &d) { return rest.startsWith(d); });
        if (delim != m_delimiters.end()) {
            const int size = static_cast<int>(delim->size());
            int j = i + size;
            while (j < n && !line.mid(j).startsWith(*delim))
                j += (!m_escape.isNull() && line[j] == m_escape && j + 1 < n) ? 2 : 1;
            j = qMin(n, j + size);
            Append(runs, j - i, StyleString);
            i = j;
            continue;
        }

        const QChar c = line[i];
        const QChar next = i + 1 < n ? line[i + 1] : QChar();
        // 12, 0x1F, 16#FF, $1F, @17, %101
        if (c.isDigit()) {
            int j = WordEnd(line, i + 1);
            if (j + 1 < n && line[j] == QLatin1Char('#') && IsWordChar(line[j + 1]))
                j = WordEnd(line, j + 1);
            Append(runs, j - i, StyleNumber);
            i = j;
            continue;
        }
        if ((c == QLatin1Char('$') && IsHexDigit(next)) || (c == QLatin1Char('@') && IsOctalDigit(next)) ||
            (c == QLatin1Char('%') && (next == QLatin1Char('0') || next == QLatin1Char('1')))) {
            const int j = WordEnd(line, i + 1);
            Append(runs, j - i, StyleNumber);
            i = j;
            continue;
        }
        if (IsWordChar(c)) {
            const int j = WordEnd(line, i + 1);
            const QStringView word = line.mid(i, j - i);
            Append(runs, j - i, IsKeyword(word) ? StyleKeyword : IsWordOperator(word) ? StyleOperator : StyleText);
            i = j;
            continue;
        }
        const auto op = std::find_if(m_symbolOperators.begin(), m_symbolOperators.end(),
                                     [&](const QString &o) { return rest.startsWith(o); });
        if (op != m_symbolOperators.end()) {
            Append(runs, static_cast<int>(op->size()), StyleOperator);
            i += static_cast<int>(op->size());
            continue;
        }
        Append(runs, 1, StyleText);
        ++i;
    }
    return runs;
}

std::vector<StyledRun> TokenizeLine(const QString &line, const LanguageDefinition &language) {
    return LanguageRules(language).Tokenize(line);
}

SourceLexer::SourceLexer(QObject *parent) : QsciLexerCustom(parent) {}

void SourceLexer::SetDefinition(const LanguageDefinition &definition) {
    m_rules = LanguageRules(definition);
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

// Styles whole lines from the one holding start to the one holding end: only what the editor asks
// for, which after an edit is the edited line and what is shown below it.
void SourceLexer::styleText(int start, int end) {
    QsciScintilla *sci = editor();
    if (!sci)
        return;
    const long length = sci->SendScintilla(QsciScintilla::SCI_GETLENGTH);
    const long firstLine = sci->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start));
    const long lastLine = sci->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, static_cast<unsigned long>(end));
    const long from = sci->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(firstLine));
    const long to = lastLine + 1 < sci->lines()
                        ? sci->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(lastLine + 1))
                        : length;
    QByteArray bytes(to - from + 1, '\0');
    sci->SendScintilla(QsciScintilla::SCI_GETTEXTRANGE, from, to, bytes.data());
    bytes.resize(to - from);

    startStyling(static_cast<int>(from));
    const bool utf8 = sci->isUtf8();
    qsizetype lineStart = 0;
    while (lineStart < bytes.size()) {
        // Lines end in LF, CR LF or CR.
        qsizetype textEnd = lineStart;
        while (textEnd < bytes.size() && bytes[textEnd] != '\n' && bytes[textEnd] != '\r')
            ++textEnd;
        qsizetype next = textEnd;
        if (next < bytes.size() && bytes[next] == '\r')
            ++next;
        if (next < bytes.size() && bytes[next] == '\n' && (next == textEnd || bytes[textEnd] == '\r'))
            ++next;
        const QByteArrayView raw(bytes.constData() + lineStart, textEnd - lineStart);
        const bool ascii = std::all_of(raw.begin(), raw.end(), [](char b) { return (b & 0x80) == 0; });
        const QString text = utf8 && !ascii ? QString::fromUtf8(raw) : QString::fromLatin1(raw);
        qsizetype styled = 0;
        int offset = 0;
        for (const StyledRun &run : m_rules.Tokenize(text)) {
            const int size = utf8 && !ascii ? static_cast<int>(text.mid(offset, run.Length).toUtf8().size()) : run.Length;
            setStyling(size, run.Style);
            offset += run.Length;
            styled += size;
        }
        // Whatever the conversion could not account for, and the line end, is plain text.
        if (lineStart + styled < next)
            setStyling(static_cast<int>(next - lineStart - styled), StyleText);
        lineStart = next;
    }
}
