#pragma once
// Colours source text by the language definition assigned to an editor.

#include "platform/EditorControl.h"

#include <Qsci/qscilexercustom.h>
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

// Splits one line (without its line end) into runs of styles. Pure, so that it can be tested
// without an editor.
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
    LanguageDefinition m_definition;
};
