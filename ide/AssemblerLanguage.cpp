/*
 * Builds the editor's colouring definition for assembler sources from word lists kept here.
 * MnemonicList joins the groups and turns each "/" into a line end. AssemblerLanguage likewise
 * turns the commas of the operator list and of the scope-keyword pairs into line ends, the
 * separator the definition's lists use. RegisterAssemblerLanguage stores the definition under
 * AssemblerLanguageName and then assigns that name to the given editor, so registering must come
 * first. DirectiveList is kept "/"-separated for callers and is not part of the definition.
 */
#include "AssemblerLanguage.h"

#include "platform/EditorControl.h"

namespace {

// Each group ends with "/", so plain concatenation keeps the names apart.
const char *const MnemonicGroups[] = {
    "LDA/LDX/LDY/STA/STX/STY/",
    "CMP/CPX/CPY/BIT/INC/INX/INY/DEC/DEX/DEY/ADC/SBC/",
    "AND/ORA/EOR/",
    "ASL/LSR/ROR/ROL/",
    "PHA/PLA/PHP/PLP/",
    "JMP/JSR/RTS/RTI/",
    "BEQ/BNE/BPL/BMI/BCC/BCS/BVC/BVS/",
    "TAX/TXA/TAY/TYA/TSX/TXS/",
    "SEI/CLI/SEC/CLC/SED/CLD/CLV/",
    "NOP/BRK/",
};

QString Lines(const char *commaSeparated) { return QString::fromLatin1(commaSeparated).replace(QLatin1Char(','), QLatin1Char('\n')); }

} // namespace

QString MnemonicList() {
    QString list;
    for (const char *group : MnemonicGroups)
        list += QLatin1String(group);
    return list.replace(QLatin1Char('/'), QLatin1Char('\n'));
}

QString OperatorList() { return QStringLiteral("+,-,*,/,&,>>,<<,!,~,<,>,<=,>=,=,!=,^,|,&&,||,hi,lo"); }

QString DirectiveList() {
    return QStringLiteral("ALIGN/BSS/CMAP/CODE/DATA/DB/DS/DW/ELSE/END/END STRUCT/ENDIF/ENDM/EQU/FCB/FCC/FCW/FDB/"
                          "IF/INCLUDE/LIST/MACRO/NOLIST/NOOPT/NOP/OPT/ORG/PAGE/RMB/SET/STRUCT/TITLE/");
}

LanguageDefinition AssemblerLanguage() {
    LanguageDefinition language;
    language.CaseSensitive = true;
    language.Keywords = MnemonicList();
    language.Operators = OperatorList().replace(QLatin1Char(','), QLatin1Char('\n'));
    language.SingleLineComments = QStringLiteral(";");
    // The two scope lists are paired by position: "{" with "}", MACRO with ENDM, STRUCT with END
    // STRUCT, IF with ENDIF.
    language.ScopeKeywords1 = Lines("{,MACRO,STRUCT,IF");
    language.ScopeKeywords2 = Lines("},ENDM,END STRUCT,ENDIF");
    language.StringDelims = QStringLiteral("\"\n'");
    language.Style = 0;
    return language;
}

void RegisterAssemblerLanguage(EditorControl &first, int) {
    EditorControl::RegisterLanguage(AssemblerLanguageName, AssemblerLanguage());
    first.SetLanguage(AssemblerLanguageName);
}
