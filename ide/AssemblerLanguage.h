#pragma once
// The assembler vocabulary the editor knows: the language definition that colours sources, and the
// directive list that tells directives from mnemonics.

#include <QString>

class EditorControl;
struct LanguageDefinition;

inline const QString AssemblerLanguageName = QStringLiteral("QORV Plus4 Assembler");

// The 56 mnemonics, upper case, each ended by LF.
QString MnemonicList();
// The 21 operators, separated by ",".
QString OperatorList();
// The 32 directives, each ended by "/".
QString DirectiveList();

LanguageDefinition AssemblerLanguage();

// Registers the definition and assigns it to the editor. Every assembler choice colours with the
// one definition.
void RegisterAssemblerLanguage(EditorControl &first, int assemblerChoice);
