#pragma once
// QScintilla's accessibility layer converts every caret and text position to a character count from
// the start of the document: on each keystroke it walks the whole text twice, tens of milliseconds in
// a long source. Only an assistive technology (a screen reader) uses those counts, so an editing core
// feeds that layer only while one is active, and is switched back the moment one starts. While none
// is, the core's textChanged() and linesChanged() stay silent; its SCN_MODIFIED before-insert and
// before-delete reports still come.

class QsciScintilla;

// Follows the state of assistive technologies for the core's whole life.
void FollowAssistiveTechnology(QsciScintilla *core);
