/*
 * Splits source lines into runs of styles and applies them to a QScintilla editor. LanguageRules
 * prepares a language definition once: lists split into entries, keywords sorted, and operators
 * bucketed by first character. Tokenize then scans one line, trying comments and strings, numbers,
 * words and operators in that order. SourceLexer::styleText reads the requested lines as bytes and
 * decodes each line. It tokenizes the line and maps the character runs back to byte counts. It
 * then sets all style bytes in one call, and SetDefinition swaps the rules and recolours.
 */
#include "platform/SourceLexer.h"

#include <Qsci/qsciscintilla.h>
#include <algorithm>

namespace {

// Splits on LF and then drops CR, so "a\r\n\r\nb" gives "a", "\r" and "b" first, and then "a", ""
// and "b". That is why empties are removed a second time, which also leaves every entry with a
// first character.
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

// Merges a run into the previous one when the style is the same, so "a b" becomes one text run of
// 3. A length of zero or less adds nothing.
void Append(std::vector<StyledRun> &runs, int length, int style) {
    if (length <= 0)
        return;
    if (!runs.empty() && runs.back().Style == style)
        runs.back().Length += length;
    else
        runs.push_back({length, style});
}

// Returns the index of the first non-word character at or after i, or the line length.
int WordEnd(QStringView line, int i) {
    while (i < line.size() && IsWordChar(line[i]))
        ++i;
    return i;
}

} // namespace

namespace {

// Sorted lists looked up without making a string of the word.
struct WordOrder {
    Qt::CaseSensitivity Case;
    // Compares views, so a word from the line is looked up without copying it into a QString.
    bool operator()(QStringView a, QStringView b) const { return a.compare(b, Case) < 0; }
};

// A binary search, so sorted must be ordered with the same case rule as cs; the constructor sorts
// keywords and word operators with that rule.
bool Contains(const std::vector<QString> &sorted, QStringView word, Qt::CaseSensitivity cs) {
    const auto found = std::lower_bound(sorted.begin(), sorted.end(), word, WordOrder{cs});
    return found != sorted.end() && QStringView(*found).compare(word, cs) == 0;
}

// Used with stable_sort so a longer operator is tried first, for example "<=" before "<", while
// operators of equal length keep their order in the definition.
bool LongerFirst(const QString &a, const QString &b) { return a.size() > b.size(); }

} // namespace

LanguageRules::LanguageRules(const LanguageDefinition &language)
    : m_caseSensitive(language.CaseSensitive), m_comments(Entries(language.SingleLineComments)),
      m_delimiters(Entries(language.StringDelims)),
      m_escape(language.EscapeChar.isEmpty() ? QChar() : language.EscapeChar.front()) {
    const WordOrder order{m_caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive};
    for (const QString &keyword : Entries(language.Keywords))
        m_keywords.push_back(keyword);
    std::sort(m_keywords.begin(), m_keywords.end(), order);
    // Operators starting with a word character are matched as whole words among the words. ASCII
    // symbol operators go into a bucket for their first character, and all others go into one
    // list.
    for (const QString &op : Entries(language.Operators)) {
        if (IsWordChar(op.front()))
            m_wordOperators.push_back(op);
        else if (op.front().unicode() < 128)
            m_operatorsFrom[op.front().unicode()].append(op);
        else
            m_otherOperators.append(op);
    }
    std::sort(m_wordOperators.begin(), m_wordOperators.end(), order);
    for (QStringList &ops : m_operatorsFrom)
        std::stable_sort(ops.begin(), ops.end(), LongerFirst);
    std::stable_sort(m_otherOperators.begin(), m_otherOperators.end(), LongerFirst);
    // Only ASCII first characters are flagged; at a non-ASCII character Tokenize checks both lists
    // anyway.
    for (const QStringList *markers : {&m_comments, &m_delimiters})
        for (const QString &marker : *markers)
            if (marker.front().unicode() < 128)
                m_markerFrom[marker.front().unicode()] = true;
}

std::vector<StyledRun> LanguageRules::Tokenize(QStringView line) const {
    const Qt::CaseSensitivity cs = m_caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    std::vector<StyledRun> runs;
    const int n = static_cast<int>(line.size());
    int i = 0;
    while (i < n) {
        const QChar c = line[i];
        const bool ascii = c.unicode() < 128;
        const QStringView rest = line.mid(i);
        // The comment and delimiter lists are compared only where one of them can start. For a
        // non-ASCII character the flag array is not indexed.
        if (!ascii || m_markerFrom[c.unicode()]) {
            if (std::any_of(m_comments.begin(), m_comments.end(),
                            [&](const QString &marker) { return rest.startsWith(marker); })) {
                // A comment marker styles the rest of the line as comment and ends the scan.
                Append(runs, n - i, StyleComment);
                return runs;
            }
            const auto delim = std::find_if(m_delimiters.begin(), m_delimiters.end(),
                                            [&](const QString &d) { return rest.startsWith(d); });
            if (delim != m_delimiters.end()) {
                const int size = static_cast<int>(delim->size());
                int j = i + size;
                // The string ends at the same delimiter that opened it, and an escape character
                // skips the character after it. An escape that is the line's last character steps
                // only one place. For `"a\"b" x` with `"` and `\`, j goes 1, 2, 4 and 5, stops at
                // the closing quote and becomes 6. That makes a string run of 6, and an unclosed
                // string runs to the line's end.
                while (j < n && !line.mid(j).startsWith(*delim))
                    j += (!m_escape.isNull() && line[j] == m_escape && j + 1 < n) ? 2 : 1;
                j = qMin(n, j + size);
                Append(runs, j - i, StyleString);
                i = j;
                continue;
            }
        }

        const QChar next = i + 1 < n ? line[i + 1] : QChar();
        // 12, 0x1F, 16#FF, $1F, @17, %101
        if (c.isDigit()) {
            // A number takes all following word characters, so 0x1F and 12abc are one run. A '#'
            // followed by a word character continues it: for "16#FF", WordEnd gives 2, '#' and 'F'
            // follow, and WordEnd from 3 gives 5.
            int j = WordEnd(line, i + 1);
            if (j + 1 < n && line[j] == QLatin1Char('#') && IsWordChar(line[j + 1]))
                j = WordEnd(line, j + 1);
            Append(runs, j - i, StyleNumber);
            i = j;
            continue;
        }
        // A prefix counts only when the character after it is a digit of that base, so "$x" or
        // "%2" fall through to the later cases.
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
            // Keywords win over word operators when a word is in both lists.
            Append(runs, j - i,
                   Contains(m_keywords, word, cs)        ? StyleKeyword
                   : Contains(m_wordOperators, word, cs) ? StyleOperator
                                                         : StyleText);
            i = j;
            continue;
        }
        const QStringList &ops = ascii ? m_operatorsFrom[c.unicode()] : m_otherOperators;
        const auto op = std::find_if(ops.begin(), ops.end(), [&](const QString &o) { return rest.startsWith(o); });
        if (op != ops.end()) {
            Append(runs, static_cast<int>(op->size()), StyleOperator);
            i += static_cast<int>(op->size());
            continue;
        }
        // A character that matches nothing becomes one character of plain text.
        Append(runs, 1, StyleText);
        ++i;
    }
    return runs;
}

// Builds the rules anew on each call, so it suits single lines in tests rather than repeated
// styling.
std::vector<StyledRun> TokenizeLine(const QString &line, const LanguageDefinition &language) {
    return LanguageRules(language).Tokenize(line);
}

SourceLexer::SourceLexer(QObject *parent) : QsciLexerCustom(parent) {}

void SourceLexer::SetDefinition(const LanguageDefinition &definition) {
    // Recolouring restyles the text already shown with the new rules; without an attached editor
    // the rules wait for the next styleText.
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
    // Any style number outside the six gets an empty description.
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
    // to is the start of the line after the last one, or the document length when the last line is
    // the final line, so only whole lines are restyled.
    const long to = lastLine + 1 < sci->lines()
                        ? sci->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(lastLine + 1))
                        : length;
    // One extra byte holds the terminating NUL that SCI_GETTEXTRANGE writes, and the resize then
    // cuts it off.
    QByteArray bytes(to - from + 1, '\0');
    sci->SendScintilla(QsciScintilla::SCI_GETTEXTRANGE, from, to, bytes.data());
    bytes.resize(to - from);

    // One style byte per byte of text, set in one call: a call per run would notify per run.
    QByteArray styles(bytes.size(), static_cast<char>(StyleText));
    const bool utf8 = sci->isUtf8();
    qsizetype lineStart = 0;
    while (lineStart < bytes.size()) {
        // Lines end in LF, CR LF or CR; line ends stay plain text.
        qsizetype textEnd = lineStart;
        while (textEnd < bytes.size() && bytes[textEnd] != '\n' && bytes[textEnd] != '\r')
            ++textEnd;
        qsizetype next = textEnd;
        if (next < bytes.size() && bytes[next] == '\r')
            ++next;
        // An LF is consumed only as a line end of its own or right after the CR, so "\r\n" ends
        // one line while "\n\n" ends two.
        if (next < bytes.size() && bytes[next] == '\n' && (next == textEnd || bytes[textEnd] == '\r'))
            ++next;
        const QByteArrayView raw(bytes.constData() + lineStart, textEnd - lineStart);
        const bool ascii = std::all_of(raw.begin(), raw.end(), [](char b) { return (b & 0x80) == 0; });
        // An ASCII line, or any line of a non-UTF-8 document, decodes one character per byte, so
        // run lengths are byte counts as they stand.
        const QString text = utf8 && !ascii ? QString::fromUtf8(raw) : QString::fromLatin1(raw);
        qsizetype at = lineStart;
        int offset = 0;
        for (const StyledRun &run : m_rules.Tokenize(text)) {
            // Converts each run back to UTF-8 to count its bytes: in "é=1" the one-character run
            // for "é" covers two bytes.
            const qsizetype size =
                utf8 && !ascii ? text.mid(offset, run.Length).toUtf8().size() : static_cast<qsizetype>(run.Length);
            // Bytes the conversion could not account for stay plain text.
            std::fill_n(styles.data() + at, qMin(size, textEnd - at), static_cast<char>(run.Style));
            offset += run.Length;
            at = qMin(at + size, textEnd);
        }
        lineStart = next;
    }
    // Styling starts at the first byte of the first line, matching the styles array built from
    // from.
    startStyling(static_cast<int>(from));
    sci->SendScintilla(QsciScintilla::SCI_SETSTYLINGEX, static_cast<unsigned long>(styles.size()), styles.constData());
}
