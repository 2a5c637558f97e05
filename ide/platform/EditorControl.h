#pragma once
// The editor component: one instance per document. The rest of the editor talks only to this
// class; QScintilla stays hidden behind it.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>
#include <stdexcept>
#include <vector>

class QsciScintilla;
class SourceLexer;
class FindReplaceDialog;

// Zero-based positions; a new one is all 0.
struct Position {
    int Line = 0;
    int Column = 0;
};

struct Range {
    int StartLine = 0;
    int StartColumn = 0;
    int EndLine = 0;
    int EndColumn = 0;
};

struct EditorFont {
    QString Name;
    double Size = 8;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;
};

// Every list is one text whose entries are separated by LF.
struct LanguageDefinition {
    bool CaseSensitive = false;
    QString Keywords;
    QString Operators;
    QString SingleLineComments;
    QString MultiLineComments1;
    QString MultiLineComments2;
    QString ScopeKeywords1;
    QString ScopeKeywords2;
    QString StringDelims;
    QString EscapeChar;
    QString TerminatorChar;
    int Style = 0;
};

// Command numbers of EditorCommand.
enum EditorCommandNumber : int {
    CmdCut = 197,
    CmdCopy = 198,
    CmdPaste = 140,
    CmdFind = 178,
    CmdFindNext = 176,
    CmdFindPrevious = 174,
    CmdReplace = 169,
};

// Colour classes; colours are 24-bit RGB numbers with red in the low byte. The one list of
// them: name and number, the lexer style (SourceStyle, platform/SourceLexer.h) it colours, none
// for the window and the bookmarks, and whether it is a background.
#define EDITOR_COLOR_CLASSES(X)                          \
    X(ClrClassWindow, 0, StyleNone, true)                \
    X(ClrClassBookmark, 2, StyleNone, false)             \
    X(ClrClassBookmarkBk, 3, StyleNone, true)            \
    X(ClrClassText, 4, StyleText, false)                 \
    X(ClrClassTextBk, 5, StyleText, true)                \
    X(ClrClassNumber, 6, StyleNumber, false)             \
    X(ClrClassNumberBk, 7, StyleNumber, true)            \
    X(ClrClassKeyword, 8, StyleKeyword, false)           \
    X(ClrClassKeywordBk, 9, StyleKeyword, true)          \
    X(ClrClassOperator, 10, StyleOperator, false)        \
    X(ClrClassOperatorBk, 11, StyleOperator, true)       \
    X(ClrClassComment, 14, StyleComment, false)          \
    X(ClrClassCommentBk, 15, StyleComment, true)         \
    X(ClrClassString, 16, StyleString, false)            \
    X(ClrClassStringBk, 17, StyleString, true)

enum ColorClass : int {
#define COLOR_CLASS_ENUM(name, number, style, background) name = number,
    EDITOR_COLOR_CLASSES(COLOR_CLASS_ENUM)
#undef COLOR_CLASS_ENUM
};

// Every colour class, in the order of their numbers.
inline constexpr ColorClass AllColorClasses[] = {
#define COLOR_CLASS_NAME(name, number, style, background) name,
    EDITOR_COLOR_CLASSES(COLOR_CLASS_NAME)
#undef COLOR_CLASS_NAME
};

// Whether the class colours a background (the window's among them) rather than text.
constexpr bool IsBackground(int colorClass) {
    switch (colorClass) {
#define COLOR_CLASS_BACKGROUND(name, number, style, background) \
    case name: return background;
        EDITOR_COLOR_CLASSES(COLOR_CLASS_BACKGROUND)
#undef COLOR_CLASS_BACKGROUND
    default: return false;
    }
}

// Raised when the editing core cannot be created.
class EditorUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EditorControl : public QWidget {
    Q_OBJECT
public:
    explicit EditorControl(QWidget *parent = nullptr);
    ~EditorControl() override;

    static void RegisterLanguage(const QString &name, const LanguageDefinition &definition);

    // Setting the text starts a fresh history: undo is emptied and the text counts as unmodified.
    QString Text() const;
    void SetText(const QString &text);

    // Files are taken byte for byte: whatever was loaded is saved back unchanged when unedited,
    // including NUL bytes, invalid UTF-8 and any line ends. Saving is atomic. A UTF-8 byte-order
    // mark that starts the file is kept out of the text and written back in front of it.
    bool LoadFromFile(const QString &path, QString *error);
    bool SaveToFile(const QString &path, QString *error);

    bool ModifiedFlag() const;

    int LineCount() const;
    QString GetLineText(int line) const;
    int GetLineLength(int line) const;

    Range GetSelection(bool normalized) const;
    void SetSelection(const Range &range, bool scroll);
    void SelectLine(int line, bool scroll);
    QString SelectedText() const;
    void SetSelectedText(const QString &text);
    void DeleteSelection();
    void InsertText(const QString &text, const Position &at);
    void InsertLine(int line, const QString &text);
    void DeleteLine(int line);
    // The line end new lines get: the one the text was loaded with, LF for a new text.
    QString LineEnd() const;

    void EditorCommand(int command);

    bool UndoAvailable() const;
    void UndoLast();
    // The edits between the two calls are undone as one step, which also brings back the selection
    // from before them; pairs may nest. UndoGroup calls them.
    void BeginUndoAction();
    void EndUndoAction();

    void SetColor(int colorClass, int color);
    int GetColor(int colorClass) const;

    EditorFont Font() const { return m_font; }
    void SetFont(const EditorFont &font);

    QString Language() const { return m_language; }
    void SetLanguage(const QString &name);

    // Beyond the component contract: a tip beside the text, the margin marks of the lines that hold
    // errors, and the notifications that navigation and values on hover need.
    void ShowTip(const Position &at, const QString &text);
    void HideTip();
    // The tip shown, or "" when none is.
    QString TipText() const;
    void SetErrorLines(const QList<int> &lines);
    QList<int> ErrorLines() const;

signals:
    void TextChanged(EditorControl *editor);
    // A click with Ctrl held, on the text at that place.
    void ControlClicked(EditorControl *editor, Position at);
    // The mouse rests over the text at that place.
    void Hovered(EditorControl *editor, Position at);
    // Key code is a Windows virtual-key code; shift bits are 1 Shift, 2 Ctrl, 4 Alt.
    void KeyDown(EditorControl *editor, int keyCode, int shift);
    void ModifiedChanged(EditorControl *editor);
    void SelectionChanged(EditorControl *editor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QByteArray Bytes() const;
    void SetBytes(const QByteArray &bytes);
    bool ComponentKey(int keyCode, int shift);
    void InsertAt(const QString &text, long position);
    void NoteGroupedEdit();
    void RestoreUndoneSelection();
    int PositionOf(int line, int column) const;
    void ApplyColor(int colorClass);
    void ApplyFont();
    FindReplaceDialog *FindDialog();

    QsciScintilla *m_sci;
    SourceLexer *m_lexer;
    QPointer<FindReplaceDialog> m_find; // owned by the window, closed with this editor
    QHash<int, int> m_colors;
    EditorFont m_font;
    QString m_language;
    QString m_tip;
    bool m_byteOrderMark = false;
    int m_undoDepth = 0;
    bool m_undoGroupEdited = false;
    Range m_undoGroupSelection;
    std::vector<Range> m_undoSelections; // before each grouped command; a history step holds the index
    std::optional<Range> m_undoneSelection;
    bool m_textChangeQueued = false; // a TextChanged is on its way
};

// The edits one command makes while this lives are one undo step.
class UndoGroup {
public:
    explicit UndoGroup(EditorControl &editor) : m_editor(editor) { m_editor.BeginUndoAction(); }
    ~UndoGroup() { m_editor.EndUndoAction(); }
    UndoGroup(const UndoGroup &) = delete;
    UndoGroup &operator=(const UndoGroup &) = delete;

private:
    EditorControl &m_editor;
};
