#pragma once
// Colours source text by the language definition assigned to an editor.

#include "platform/EditorControl.h"

#include <Qsci/qscilexercustom.h>
#include <QStringList>
#include <array>
#include <vector>

// Styles of the lexer; each has a foreground and a background colour class.
enum SourceStyle : int {
    StyleNone = -1, // what the window and bookmark colour classes colour: no style
    StyleText = 0,
    StyleNumber = 1,
    StyleKeyword = 2,
    StyleOperator = 3,
    StyleComment = 4,
    StyleString = 5,
    SourceStyleCount = 6,
};

struct StyledRun {
    int Length; // in characters of the line
    int Style;
    bool operator==(const StyledRun &other) const { return Length == other.Length && Style == other.Style; }
};

// A language definition prepared for styling: its lists split once, not per line.
class LanguageRules {
public:
    LanguageRules() = default;
    explicit LanguageRules(const LanguageDefinition &language);

    // Splits one line (without its line end) into runs of styles.
    std::vector<StyledRun> Tokenize(QStringView line) const;

private:
    // Tests the rules per character: only the entries that can start at it are compared.
    bool m_caseSensitive = false;
    QStringList m_comments;
    QStringList m_delimiters;
    std::array<QStringList, 128> m_operatorsFrom; // symbol operators by first character, longest first
    QStringList m_otherOperators;                 // those starting beyond ASCII, longest first
    std::array<bool, 128> m_markerFrom{};          // a comment marker or string delimiter starts here
    std::vector<QString> m_keywords;               // sorted for the comparison in force
    std::vector<QString> m_wordOperators;
    QChar m_escape;
};

// Pure, so that it can be tested without an editor.
std::vector<StyledRun> TokenizeLine(const QString &line, const LanguageDefinition &language);

class SourceLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    explicit SourceLexer(QObject *parent = nullptr);

    void SetDefinition(const LanguageDefinition &definition);

    const char *language() const override;
    QString description(int style) const override;
    void styleText(int start, int end) override;

private:
    LanguageRules m_rules;
};
