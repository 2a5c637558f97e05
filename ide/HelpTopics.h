#pragma once
// The help pages in the program folder and the address context help opens for a word.

#include <QString>
#include <QUrl>

// "MARLINDE.HTM", "QORV.HTM", "OPCODES.HTM", "TEDREGS.HTM", "KEYS.HTM" for the Help menu's items
// 0 to 4; "" for any other index.
QString HelpTopicFile(int index);

// The word around column of line: from after the nearest blank left of the column to the next blank.
QString ContextHelpWord(const QString &line, int column);

// The page and anchor for word under the assembler choice: a directive opens the assembler's own
// page, a mnemonic OPCODES.HTM, a TED address ($FF00 to $FFFF) TEDREGS.HTM. An empty URL when the
// choice has no page of its own and the word is neither a mnemonic nor a TED address.
QUrl ContextHelpUrl(const QString &word, int assemblerChoice, const QString &programFolder);

// Opens an address in the desktop's browser. Desktop openers drop the anchor of a file address,
// so an address with one is opened through a small page that redirects to it.
void OpenHelpAddress(const QUrl &address);
// The redirecting page for an address.
QByteArray HelpRedirectPage(const QUrl &address);
