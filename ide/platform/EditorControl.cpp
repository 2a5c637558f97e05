/*
 * Wraps one QScintilla core as a document editor: the constructor sets display options, default
 * colours and font, and turns core notifications into this class's signals. Text moves in and out
 * as raw bytes through Bytes and SetBytes, and LoadFromFile, SaveToFile and SetText add
 * byte-order-mark and line-end handling around them. Line and column pairs become core positions
 * through PositionOf, which clamps them. The insert and delete methods call NoteGroupedEdit, so
 * that BeginUndoAction and EndUndoAction know whether a group changed anything. A group that did
 * change something stores its starting selection in m_undoSelections and puts that index into the
 * core's history as a container step, and undoing the step brings the selection back.
 */
#include "platform/EditorControl.h"

#include "platform/AssistiveTechnology.h"
#include "platform/FindReplaceDialog.h"
#include "platform/SourceLexer.h"
#include "platform/VirtualKeys.h"

#include <Qsci/qsciscintilla.h>
#include <QFileInfo>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSaveFile>
#include <QStringDecoder>
#include <QVBoxLayout>

namespace {

// One table for all editors. RegisterLanguage fills it and SetLanguage reads it, and an
// unregistered name yields a default-constructed LanguageDefinition.
QHash<QString, LanguageDefinition> &Languages() {
    static QHash<QString, LanguageDefinition> languages;
    return languages;
}

// Red is in the low byte, so 0x123456 becomes red 0x56, green 0x34, blue 0x12.
QColor ToQColor(int color) { return QColor(color & 255, (color >> 8) & 255, (color >> 16) & 255); }

// The line end of the first line decides how new lines are written; a text without one gets LF.
QsciScintilla::EolMode DetectEolMode(const QByteArray &bytes) {
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n')
            return QsciScintilla::EolUnix;
        // A lone CR as the last byte gives EolMac, because the i + 1 check fails. For "ab\r\ncd"
        // the CR at index 2 is followed by LF, which gives EolWindows.
        if (bytes[i] == '\r')
            return i + 1 < bytes.size() && bytes[i + 1] == '\n' ? QsciScintilla::EolWindows : QsciScintilla::EolMac;
    }
    return QsciScintilla::EolUnix;
}

bool IsValidUtf8(const QByteArray &bytes) {
    // A new decoder on each call carries no state from earlier input. Empty input has no error, so
    // it counts as UTF-8.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString decoded = decoder(bytes); // decoding happens on conversion
    return !decoder.hasError();
}

// The lexer style that a colour class sets, and whether it sets that style's paper or its
// foreground.
struct ColorTarget {
    int Style; // StyleNone: not a style of the lexer
    bool Back;
};

// Expands the same list as the header, so a class added to EDITOR_COLOR_CLASSES gets its target
// here. The window and bookmark classes map to StyleNone, and ApplyColor handles them by name.
ColorTarget TargetOf(int colorClass) {
    switch (colorClass) {
#define COLOR_CLASS_TARGET(name, number, style, background) \
    case name: return {style, background};
        EDITOR_COLOR_CLASSES(COLOR_CLASS_TARGET)
#undef COLOR_CLASS_TARGET
    default: return {StyleNone, false};
    }
}

// Marker numbers in the core. The error margin's mask is 1 << ErrorMarker, so a marker's number is
// also its bit in that mask.
constexpr int BookmarkMarker = 0;
constexpr int ErrorMarker = 1;
constexpr int ErrorMargin = 1;
// How long the mouse must rest before SCN_DWELLSTART, which becomes Hovered.
constexpr int HoverDelayMilliseconds = 500;

const QByteArray ByteOrderMark("\xEF\xBB\xBF");

} // namespace

// m_sci is a child widget, so it is destroyed with this one. A zero direct pointer means the core
// has no editor behind it, and the constructor throws before setting anything up.
EditorControl::EditorControl(QWidget *parent) : QWidget(parent), m_sci(new QsciScintilla(this)) {
    if (m_sci->SendScintilla(QsciScintilla::SCI_GETDIRECTPOINTER) == 0)
        throw EditorUnavailable("The editing core could not be created.");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_sci);
    // Focus given to the control goes to the core, and there the event filter sees the key
    // presses.
    setFocusProxy(m_sci);

    // Display options shared by every editor.
    m_sci->setUtf8(true);
    // The default for a new editor. SetText and LoadFromFile replace it with the line end found in
    // the text.
    m_sci->setEolMode(QsciScintilla::EolUnix);
    m_sci->setTabWidth(8);
    m_sci->setIndentationsUseTabs(true);
    m_sci->setAutoIndent(true);
    m_sci->setMarginWidth(0, 0);
    // Margin 1 is ErrorMargin. It stays zero-width until SetErrorLines has lines to mark.
    m_sci->setMarginWidth(1, 0);
    m_sci->setFolding(QsciScintilla::NoFoldStyle);
    m_sci->SendScintilla(QsciScintilla::SCI_SETSCROLLWIDTHTRACKING, 1);
    // The scroll width starts minimal, and tracking widens it to the longest line drawn.
    m_sci->SendScintilla(QsciScintilla::SCI_SETSCROLLWIDTH, 1);
    m_sci->markerDefine(QsciScintilla::Rectangle, BookmarkMarker);

    // The lexer must exist before the defaults below, because ApplyColor and ApplyFont write into
    // it.
    m_lexer = new SourceLexer(this);
    m_sci->setLexer(m_lexer);

    // The component's own colours until the owner sets others.
    const std::pair<int, int> defaults[] = {
        {ClrClassWindow, 0xFFFFFF},    {ClrClassBookmark, 0x000000},   {ClrClassBookmarkBk, 0xFFFF00},
        {ClrClassText, 0x000000},      {ClrClassTextBk, 0xFFFFFF},     {ClrClassNumber, 0x000080},
        {ClrClassNumberBk, 0xFFFFFF},  {ClrClassKeyword, 0xFF0000},    {ClrClassKeywordBk, 0xFFFFFF},
        {ClrClassOperator, 0x000000},  {ClrClassOperatorBk, 0xFFFFFF}, {ClrClassComment, 0x008000},
        {ClrClassCommentBk, 0xFFFFFF}, {ClrClassString, 0x800080},     {ClrClassStringBk, 0xFFFFFF},
    };
    // Each default is stored as well as applied, so GetColor reports it before the owner sets any
    // colour.
    for (const auto &[colorClass, color] : defaults)
        SetColor(colorClass, color);
    // FixedSys is only the stored name. ApplyFont falls back to the system fixed font when no
    // fixed-pitch match is installed.
    m_font.Name = QStringLiteral("FixedSys");
    ApplyFont();

    // A grouped command ends with a step of its own that names the selection it started from.
    // Text changes are heard before they are made: the reports after them stay off while no screen
    // reader needs them (see AssistiveTechnology.cpp), so TextChanged goes out once the change is done.
    m_sci->SendScintilla(QsciScintilla::SCI_SETMODEVENTMASK,
                         m_sci->SendScintilla(QsciScintilla::SCI_GETMODEVENTMASK) | QsciScintilla::SC_MOD_CONTAINER |
                             QsciScintilla::SC_MOD_BEFOREINSERT | QsciScintilla::SC_MOD_BEFOREDELETE);
    // One edit can bring several before-reports; replaceSelectedText, for example, deletes and
    // then inserts. The flag folds them into one queued TextChanged, which runs after the whole
    // change is in the text. The flag is cleared before emitting, so an edit made by a listener
    // queues a new signal.
    connect(m_sci, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int, int type, const char *, int, int, int, int, int, int token, int) {
                if (type & (QsciScintilla::SC_MOD_BEFOREINSERT | QsciScintilla::SC_MOD_BEFOREDELETE)) {
                    if (!m_textChangeQueued) {
                        m_textChangeQueued = true;
                        QMetaObject::invokeMethod(
                            this,
                            [this] {
                                m_textChangeQueued = false;
                                emit TextChanged(this);
                            },
                            Qt::QueuedConnection);
                    }
                    return;
                }
                // Only the container steps that EndUndoAction adds, and only while they are being
                // undone, carry a selection. Redo reports SC_PERFORMED_REDO and is ignored here.
                // The bounds check keeps an unknown token from indexing the vector.
                if (!(type & QsciScintilla::SC_MOD_CONTAINER) || !(type & QsciScintilla::SC_PERFORMED_UNDO) ||
                    token < 0 || token >= static_cast<int>(m_undoSelections.size()))
                    return;
                // The undo puts the caret at its last change once this notification is over.
                m_undoneSelection = m_undoSelections[token];
                // Queued, so that the selection is set after the core has moved the caret, and the
                // core does not overwrite it.
                QMetaObject::invokeMethod(this, &EditorControl::RestoreUndoneSelection, Qt::QueuedConnection);
            });
    // From here on, textChanged() and linesChanged() may be silent, so this class listens only to
    // SCN_MODIFIED.
    FollowAssistiveTechnology(m_sci);
    connect(m_sci, &QsciScintilla::modificationChanged, this, [this](bool) { emit ModifiedChanged(this); });
    // Caret moves and selection changes both map to SelectionChanged, so a listener should read
    // GetSelection rather than count signals.
    connect(m_sci, &QsciScintilla::cursorPositionChanged, this, [this](int, int) { emit SelectionChanged(this); });
    connect(m_sci, &QsciScintilla::selectionChanged, this, [this] { emit SelectionChanged(this); });
    m_sci->installEventFilter(this);

    m_sci->markerDefine(QsciScintilla::Circle, ErrorMarker);
    m_sci->setMarkerBackgroundColor(QColor(0xD0, 0x20, 0x20), ErrorMarker);
    m_sci->setMarginMarkerMask(ErrorMargin, 1 << ErrorMarker);
    m_sci->setMarginSensitivity(ErrorMargin, false);
    m_sci->SendScintilla(QsciScintilla::SCI_SETMOUSEDWELLTIME, HoverDelayMilliseconds);
    connect(m_sci, &QsciScintillaBase::SCN_DWELLSTART, this, [this](int, int x, int y) {
        // Only over the text itself, not beside the end of a line or below the last one.
        const long position = m_sci->SendScintilla(QsciScintilla::SCI_POSITIONFROMPOINTCLOSE,
                                                   static_cast<unsigned long>(x), static_cast<long>(y));
        if (position < 0)
            return;
        Position at;
        m_sci->lineIndexFromPosition(static_cast<int>(position), &at.Line, &at.Column);
        emit Hovered(this, at);
    });
    // Moving the mouse hides any tip, including one that a Hovered listener showed with ShowTip.
    connect(m_sci, &QsciScintillaBase::SCN_DWELLEND, this, [this](int, int, int) { HideTip(); });
    m_sci->viewport()->installEventFilter(this);
}

EditorControl::~EditorControl() { delete m_find; }

void EditorControl::RegisterLanguage(const QString &name, const LanguageDefinition &definition) {
    Languages().insert(name, definition);
}

bool EditorControl::eventFilter(QObject *watched, QEvent *event) {
    // Only a left click with exactly Ctrl held is matched; Ctrl+Shift passes through. The caret is
    // moved without scrolling, and the press is consumed, so the core does not start a selection.
    // A click beside the text goes to the core.
    if (watched == m_sci->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && mouse->modifiers() == Qt::ControlModifier) {
            const QPoint point = mouse->position().toPoint();
            const long position = m_sci->SendScintilla(QsciScintilla::SCI_POSITIONFROMPOINTCLOSE,
                                                       static_cast<unsigned long>(point.x()), static_cast<long>(point.y()));
            if (position >= 0) {
                Position at;
                m_sci->lineIndexFromPosition(static_cast<int>(position), &at.Line, &at.Column);
                SetSelection({at.Line, at.Column, at.Line, at.Column}, false);
                emit ControlClicked(this, at);
                return true;
            }
        }
    }
    if (watched == m_sci && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int code = VirtualKeyCode(key->key(), key->modifiers());
        int shift = ShiftBits(key->modifiers());
        if (key->key() == Qt::Key_Backtab)
            shift |= ShiftBitShift; // Shift+Tab, whatever the platform says of the modifiers
        // A key without a code matches no shortcut, so it is not reported.
        if (code != 0) {
            // KeyDown goes out first, so the owner sees every coded key, including the find keys.
            // Returning true afterwards keeps those keys from the core.
            emit KeyDown(this, code, shift);
            if (ComponentKey(code, shift))
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The component's own find keys; the clipboard keys and Alt+Backspace (undo) are the core's.
bool EditorControl::ComponentKey(int keyCode, int shift) {
    constexpr int KeyF = 70, KeyF3 = 114;
    struct Key {
        int Code, Shift, Command;
    };
    constexpr Key keys[] = {
        {KeyF, ShiftBitCtrl, CmdFind},
        {KeyF3, 0, CmdFindNext},
        {KeyF3, ShiftBitShift, CmdFindPrevious},
        {KeyF3, ShiftBitCtrl | ShiftBitAlt, CmdReplace},
    };
    for (const Key &key : keys) {
        if (key.Code == keyCode && key.Shift == shift) {
            EditorCommand(key.Command);
            return true;
        }
    }
    return false;
}

QByteArray EditorControl::Bytes() const {
    const long length = m_sci->SendScintilla(QsciScintilla::SCI_GETLENGTH);
    // SCI_GETTEXT writes a terminating NUL, so the buffer has one byte extra. For a length of 5 it
    // is 6 bytes, and the resize cuts it back to 5, keeping any NUL bytes inside the text.
    QByteArray bytes(length + 1, '\0');
    m_sci->SendScintilla(QsciScintilla::SCI_GETTEXT, static_cast<unsigned long>(length + 1),
                         static_cast<void *>(bytes.data()));
    bytes.resize(length);
    return bytes;
}

void EditorControl::SetBytes(const QByteArray &bytes) {
    // Not a C string: the text may hold NUL bytes.
    m_sci->SendScintilla(QsciScintilla::SCI_CLEARALL);
    m_sci->SendScintilla(QsciScintilla::SCI_APPENDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.constData());
    m_sci->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
    m_undoSelections.clear();
    m_sci->SendScintilla(QsciScintilla::SCI_SETSAVEPOINT);
    m_sci->SendScintilla(QsciScintilla::SCI_GOTOPOS, 0L);
}

QString EditorControl::Text() const {
    const QByteArray bytes = Bytes();
    // In non-UTF-8 mode each byte becomes one character.
    return m_sci->isUtf8() ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

// The text is always stored as UTF-8 and without a byte-order mark, so SaveToFile writes none.
void EditorControl::SetText(const QString &text) {
    const QByteArray bytes = text.toUtf8();
    m_sci->setUtf8(true);
    m_sci->setEolMode(DetectEolMode(bytes));
    SetBytes(bytes);
    m_byteOrderMark = false;
}

// On failure the message is written through error without a null check, so a caller must pass one.
bool EditorControl::LoadFromFile(const QString &path, QString *error) {
    const QFileInfo info(path);
    if (info.isDir()) {
        *error = tr("%1 is a folder, not a file.").arg(path);
        return false;
    }
    // A path that does not exist passes this check and fails at open, with the system's message.
    if (info.exists() && !info.isFile()) {
        *error = tr("%1 is not a regular file.").arg(path);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = tr("Cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = tr("Cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    // Left in the text, the mark would be an invisible first character that edits land before.
    const bool mark = bytes.startsWith(ByteOrderMark);
    if (mark)
        bytes.remove(0, ByteOrderMark.size());
    // Bytes that are not UTF-8 are shown one character per byte; either way they are kept as read.
    m_sci->setUtf8(IsValidUtf8(bytes));
    m_sci->setEolMode(DetectEolMode(bytes));
    SetBytes(bytes);
    // Set only after the text is in, so a failed load leaves the earlier text's flag as it was.
    m_byteOrderMark = mark;
    return true;
}

bool EditorControl::SaveToFile(const QString &path, QString *error) {
    // Written beside the target and renamed over it, so a failure never leaves a truncated file.
    QSaveFile file(path);
    // The mark goes back in front only when the file was loaded with one.
    const QByteArray bytes = m_byteOrderMark ? ByteOrderMark + Bytes() : Bytes();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = tr("Cannot save %1: %2").arg(path, file.errorString());
        return false;
    }
    // Moved only on success, so a failed save leaves the text modified. The core then reports the
    // change, which becomes ModifiedChanged.
    m_sci->SendScintilla(QsciScintilla::SCI_SETSAVEPOINT);
    return true;
}

bool EditorControl::ModifiedFlag() const { return m_sci->isModified(); }

int EditorControl::LineCount() const { return m_sci->lines(); }

QString EditorControl::GetLineText(int line) const {
    if (line < 0 || line >= LineCount())
        return QString();
    // The end is taken before the line end, so the line terminator is excluded. An out-of-range
    // line gives an empty string.
    const long from = m_sci->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line);
    const long to = m_sci->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, line);
    return m_sci->text(static_cast<int>(from), static_cast<int>(to));
}

// Counts the QString units of the decoded line, without its line end.
int EditorControl::GetLineLength(int line) const { return static_cast<int>(GetLineText(line).size()); }

int EditorControl::PositionOf(int line, int column) const {
    line = qBound(0, line, LineCount() - 1);
    column = qBound(0, column, GetLineLength(line));
    return m_sci->positionFromLineIndex(line, column);
}

Range EditorControl::GetSelection(bool normalized) const {
    long anchor = m_sci->SendScintilla(QsciScintilla::SCI_GETANCHOR);
    long caret = m_sci->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    // Unnormalized, Start is the anchor and End is the caret, which is the form SetSelection
    // takes. So GetSelection(false) round-trips, and BeginUndoAction relies on that.
    if (normalized && anchor > caret)
        std::swap(anchor, caret);
    Range range;
    m_sci->lineIndexFromPosition(static_cast<int>(anchor), &range.StartLine, &range.StartColumn);
    m_sci->lineIndexFromPosition(static_cast<int>(caret), &range.EndLine, &range.EndColumn);
    return range;
}

void EditorControl::SetSelection(const Range &range, bool scroll) {
    const long anchor = PositionOf(range.StartLine, range.StartColumn);
    const long caret = PositionOf(range.EndLine, range.EndColumn);
    // SCI_SETSEL scrolls the caret into view. Setting the caret and the anchor separately leaves
    // the view where it is.
    if (scroll) {
        m_sci->SendScintilla(QsciScintilla::SCI_SETSEL, anchor, caret);
    } else {
        m_sci->SendScintilla(QsciScintilla::SCI_SETCURRENTPOS, caret);
        m_sci->SendScintilla(QsciScintilla::SCI_SETANCHOR, anchor);
    }
}

void EditorControl::SelectLine(int line, bool scroll) {
    if (line < 0 || line >= LineCount())
        return;
    // Selects the line's text without its line end.
    SetSelection({line, 0, line, GetLineLength(line)}, scroll);
    if (scroll)
        m_sci->ensureLineVisible(line);
}

QString EditorControl::SelectedText() const { return m_sci->selectedText(); }

void EditorControl::SetSelectedText(const QString &text) {
    // Noted before the edit, so an enclosing group knows it has something to undo.
    NoteGroupedEdit();
    m_sci->replaceSelectedText(text);
}

void EditorControl::DeleteSelection() {
    NoteGroupedEdit();
    m_sci->removeSelectedText();
}

void EditorControl::InsertText(const QString &text, const Position &at) {
    InsertAt(text, PositionOf(at.Line, at.Column));
}

void EditorControl::InsertAt(const QString &text, long position) {
    const QByteArray bytes = m_sci->isUtf8() ? text.toUtf8() : text.toLatin1();
    NoteGroupedEdit();
    // Unlike SetBytes, SCI_INSERTTEXT takes a C string, so the inserted text ends at its first
    // NUL.
    m_sci->SendScintilla(QsciScintilla::SCI_INSERTTEXT, static_cast<uintptr_t>(position), bytes.constData());
}

QString EditorControl::LineEnd() const {
    switch (m_sci->eolMode()) {
    case QsciScintilla::EolWindows: return QStringLiteral("\r\n");
    case QsciScintilla::EolMac: return QStringLiteral("\r");
    default: return QStringLiteral("\n");
    }
}

void EditorControl::InsertLine(int line, const QString &text) {
    if (m_sci->SendScintilla(QsciScintilla::SCI_GETLENGTH) == 0)
        InsertAt(text, 0); // the one empty line becomes this line
    else if (line < LineCount())
        InsertAt(text + LineEnd(), PositionOf(line, 0));
    else
        InsertAt(LineEnd() + text, static_cast<int>(m_sci->SendScintilla(QsciScintilla::SCI_GETLENGTH)));
}

void EditorControl::DeleteLine(int line) {
    const int count = LineCount();
    if (line < 0 || line >= count)
        return;
    long from = m_sci->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line);
    long to = m_sci->SendScintilla(QsciScintilla::SCI_GETLENGTH);
    if (line + 1 < count)
        to = m_sci->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line + 1);
    else if (line > 0)
        from = m_sci->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, line - 1);
    NoteGroupedEdit();
    m_sci->SendScintilla(QsciScintilla::SCI_DELETERANGE, static_cast<unsigned long>(from), to - from);
}

// Created on first use and parented to the top window. The QPointer becomes null if the window
// deletes the dialog, and the destructor deletes it only while it still exists.
FindReplaceDialog *EditorControl::FindDialog() {
    if (!m_find)
        m_find = new FindReplaceDialog(m_sci, window());
    return m_find;
}

void EditorControl::EditorCommand(int command) {
    switch (command) {
    case CmdCut: m_sci->cut(); break;
    case CmdCopy: m_sci->copy(); break;
    case CmdPaste: m_sci->paste(); break;
    case CmdFind: FindDialog()->ShowFind(); break;
    case CmdFindNext: FindDialog()->FindNext(); break;
    case CmdFindPrevious: FindDialog()->FindPrevious(); break;
    case CmdReplace: FindDialog()->ShowReplace(); break;
    // An unknown command number does nothing.
    default: break;
    }
}

bool EditorControl::UndoAvailable() const { return m_sci->isUndoAvailable(); }

void EditorControl::UndoLast() {
    if (m_sci->isUndoAvailable())
        m_sci->undo();
    // undo() reports synchronously, so by this point the selection is pending and the core has
    // finished. It is applied at once, and the queued call from SCN_MODIFIED then finds nothing
    // left.
    RestoreUndoneSelection();
}

void EditorControl::RestoreUndoneSelection() {
    if (!m_undoneSelection)
        return;
    SetSelection(*m_undoneSelection, true);
    m_undoneSelection.reset();
}

void EditorControl::BeginUndoAction() {
    // Only the outermost Begin clears the flag and takes the selection. Inner pairs only nest the
    // core's undo action.
    if (m_undoDepth++ == 0) {
        m_undoGroupEdited = false;
        m_undoGroupSelection = GetSelection(false);
    }
    m_sci->SendScintilla(QsciScintilla::SCI_BEGINUNDOACTION);
}

void EditorControl::EndUndoAction() {
    // An End without a Begin returns without touching the core.
    if (m_undoDepth == 0)
        return;
    // A group that edited gets a step of its own, after its edits, that brings the selection back
    // when the group is undone. (Taken before the first edit, that step would hide the edits from
    // the modified flag.) A group without edits leaves no step.
    if (--m_undoDepth == 0 && m_undoGroupEdited) {
        // Its index becomes the step's token: the third group that edits gets token 2, and
        // SCN_MODIFIED hands it back when that step is undone.
        m_undoSelections.push_back(m_undoGroupSelection);
        m_sci->SendScintilla(QsciScintilla::SCI_ADDUNDOACTION,
                             static_cast<unsigned long>(m_undoSelections.size() - 1), 0L);
    }
    m_sci->SendScintilla(QsciScintilla::SCI_ENDUNDOACTION);
}

// Has effect only inside a group. Once set, the flag stays true until the next outermost Begin.
void EditorControl::NoteGroupedEdit() { m_undoGroupEdited = m_undoGroupEdited || m_undoDepth > 0; }

void EditorControl::SetColor(int colorClass, int color) {
    // Stored before being applied. A class that ApplyColor does not know is still stored and
    // reported by GetColor, but it changes nothing on screen.
    m_colors.insert(colorClass, color & 0xFFFFFF);
    ApplyColor(colorClass);
}

// A class never set reads as 0.
int EditorControl::GetColor(int colorClass) const { return m_colors.value(colorClass, 0); }

void EditorControl::ApplyColor(int colorClass) {
    const QColor color = ToQColor(m_colors.value(colorClass));
    // The window colour goes to the lexer's default paper and to the core's default style.
    if (colorClass == ClrClassWindow) {
        m_lexer->setDefaultPaper(color);
        m_sci->SendScintilla(QsciScintilla::SCI_STYLESETBACK, QsciScintilla::STYLE_DEFAULT, color);
    } else if (colorClass == ClrClassBookmark) {
        m_sci->setMarkerForegroundColor(color, BookmarkMarker);
    } else if (colorClass == ClrClassBookmarkBk) {
        m_sci->setMarkerBackgroundColor(color, BookmarkMarker);
    } else if (const ColorTarget target = TargetOf(colorClass); target.Style != StyleNone) {
        if (target.Back)
            m_lexer->setPaper(color, target.Style);
        else
            m_lexer->setColor(color, target.Style);
    }
}

void EditorControl::SetFont(const EditorFont &font) {
    m_font = font;
    ApplyFont();
}

void EditorControl::ApplyFont() {
    // The stored face name is kept as given; it is drawn with the closest installed fixed-pitch font.
    QFont probe(m_font.Name);
    probe.setStyleHint(QFont::Monospace);
    probe.setFixedPitch(true);
    const QFontInfo info(probe);
    // A name that is not installed, or that resolves to a proportional face, falls back to the
    // system fixed font. A size of 0 or less becomes 8 points.
    QFont font(info.fixedPitch() ? info.family() : QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    font.setPointSizeF(m_font.Size > 0 ? m_font.Size : 8);
    font.setBold(m_font.Bold);
    font.setItalic(m_font.Italic);
    font.setUnderline(m_font.Underline);
    font.setStrikeOut(m_font.Strikethrough);
    m_lexer->setDefaultFont(font);
    // Style -1 applies the font to every style of the lexer, so all text keeps the same size and
    // attributes.
    m_lexer->setFont(font, -1);
}

void EditorControl::SetLanguage(const QString &name) {
    m_language = name;
    // The name is kept even when it is not registered; the lexer then gets an empty definition.
    m_lexer->SetDefinition(Languages().value(name));
}

void EditorControl::ShowTip(const Position &at, const QString &text) {
    // Kept so that TipText can report the tip. The core receives UTF-8 whatever the text mode is.
    m_tip = text;
    const QByteArray bytes = text.toUtf8();
    m_sci->SendScintilla(QsciScintilla::SCI_CALLTIPSHOW, static_cast<uintptr_t>(PositionOf(at.Line, at.Column)),
                         bytes.constData());
}

void EditorControl::hideEvent(QHideEvent *event) {
    // The tip is a window of its own: it would stay over the next document's text.
    HideTip();
    QWidget::hideEvent(event);
}

void EditorControl::HideTip() {
    m_tip.clear();
    m_sci->SendScintilla(QsciScintilla::SCI_CALLTIPCANCEL);
}

QString EditorControl::TipText() const {
    // The core can close the tip by itself, so m_tip counts only while the core still shows one.
    return m_sci->SendScintilla(QsciScintilla::SCI_CALLTIPACTIVE) ? m_tip : QString();
}

void EditorControl::SetErrorLines(const QList<int> &lines) {
    // The old marks are cleared first, so the list replaces them. Out-of-range lines are skipped.
    m_sci->markerDeleteAll(ErrorMarker);
    for (int line : lines)
        if (line >= 0 && line < LineCount())
            m_sci->markerAdd(line, ErrorMarker);
    // The margin shows only while there is something to mark.
    m_sci->setMarginWidth(ErrorMargin, lines.isEmpty() ? 0 : m_sci->fontMetrics().height());
}

QList<int> EditorControl::ErrorLines() const {
    QList<int> lines;
    // Each search starts one line after the last hit and ends when markerFindNext returns -1, so
    // the lines come out in ascending order.
    for (int line = m_sci->markerFindNext(0, 1 << ErrorMarker); line >= 0;
         line = m_sci->markerFindNext(line + 1, 1 << ErrorMarker))
        lines << line;
    return lines;
}
