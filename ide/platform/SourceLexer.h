#pragma once
// Colours source text by the language definition assigned to an editor.

#include "platform/EditorControl.h"

#include <Qsci/qscilexercustom.h>
#include <QSet>
#include <QStringList>
#include <vector>

// Styles of the lexer; each has a foreground and a background colour class.
enum SourceStyle : int {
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
    bool IsKeyword(QStringView word) const;
    bool IsWordOperator(QStringView word) const;

    bool m_caseSensitive = false;
    QStringList m_comments;
    QStringList m_delimiters;
    QStringList m_symbolOperators; // longest first
    QSet<QString> m_keywords;      // lower case when case does not matter
    QSet<QString> m_wordOperators;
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
