/*
 * Answers Ctrl+click and hover from the document manager. Definitions come from FindDefinitions,
 * which reads files through SourceTextOf, preferring an open tab's text to the disk. Jump records
 * the caret in a bounded history before showing the target, opening its file when no tab holds it;
 * GoBack pops entries until one can be shown. Hover text comes from m_values, keyed by the tab's
 * path and the name.
 */
#include "Navigation.h"

#include "DocumentManager.h"
#include "frmEdit.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

namespace {

// Made absolute and normalised so different spellings of one path compare equal; symbolic links
// are not resolved.
QString Cleaned(const QString &path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// Only so many places are remembered for going back.
constexpr int HistoryLength = 50;

} // namespace

Navigation::Navigation(frmEdit &window, DocumentManager &documents)
    : QObject(&window), m_window(window), m_documents(documents) {
    // Clicks in any editor but the current one are ignored. The click position is unused because
    // GoToDefinition reads the caret.
    connect(&documents, &DocumentManager::ControlClicked, this, [this](EditorControl *editor, Position) {
        if (m_documents.IsValid(m_documents.Current()) && m_documents.Editor(m_documents.Current()) == editor)
            GoToDefinition();
    });
    // The tip goes to whichever editor raised the hover; an empty text hides any earlier tip.
    connect(&documents, &DocumentManager::Hovered, this, [this](EditorControl *editor, Position at) {
        for (int i = 0; i < m_documents.Count(); ++i)
            if (m_documents.Editor(i) == editor) {
                const QString text = HoverText(i, at);
                if (text.isEmpty())
                    editor->HideTip();
                else
                    editor->ShowTip(at, text);
            }
    });
}

std::optional<QString> Navigation::SourceTextOf(const QString &path) const {
    // What the user sees in a tab counts, saved or not.
    const int index = IndexOfPath(path);
    if (index >= 0)
        return m_documents.Editor(index)->Text();
    // A missing or unreadable file gives nullopt; file bytes are read as UTF-8.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

int Navigation::IndexOfPath(const QString &path) const {
    // Untitled tabs never match. When nothing is open, hidden tab 0 may still hold an old path, so
    // it is excluded.
    if (path.isEmpty() || !m_documents.AnyOpen())
        return -1;
    const QString wanted = Cleaned(path);
    for (int i = 0; i < m_documents.Count(); ++i)
        if (!m_documents.TabPath(i).isEmpty() && Cleaned(m_documents.TabPath(i)) == wanted)
            return i;
    return -1;
}

QList<Definition> Navigation::DefinitionsAt(int index, const Position &at) const {
    if (!m_documents.IsValid(index))
        return {};
    EditorControl *editor = m_documents.Editor(index);
    const QString name = NameAt(editor->GetLineText(at.Line), at.Column);
    if (name.isEmpty())
        return {};
    const SourceText text = [this](const QString &path) { return SourceTextOf(path); };
    const QStringList searchPath = IncludeSearchPath();
    // The document's own line is passed so macro-local labels resolve. The fallback below passes
    // -1 and stops at the first other document that finds anything.
    QList<Definition> found =
        FindDefinitions(name, m_documents.TabPath(index), editor->Text(), at.Line, text, searchPath);
    // A name used in an include file is often defined in the file that includes it.
    for (int i = 0; found.isEmpty() && i < m_documents.Count(); ++i)
        if (i != index && !m_documents.TabPath(i).isEmpty())
            found = FindDefinitions(name, m_documents.TabPath(i), m_documents.Editor(i)->Text(), -1, text, searchPath);
    return found;
}

void Navigation::GoToDefinition() {
    const int current = m_documents.Current();
    if (!m_documents.IsValid(current))
        return;
    EditorControl *editor = m_documents.Editor(current);
    const Range caret = editor->GetSelection(false);
    // The selection's end serves as the caret.
    const Position at{caret.EndLine, caret.EndColumn};
    const QString name = NameAt(editor->GetLineText(at.Line), at.Column);
    if (name.isEmpty())
        return;
    const QList<Definition> found = DefinitionsAt(current, at);
    if (found.isEmpty()) {
        m_window.Status(QStringLiteral("No definition of ") + name + QStringLiteral(" found."));
        return;
    }
    if (found.size() == 1) {
        Jump(found.first());
        return;
    }
    // Several places: the user picks one; the list closes without a choice on Escape.
    auto *menu = new QMenu(&m_window);
    menu->setObjectName(QStringLiteral("definitionChoices"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const Definition &definition : found) {
        const QString file = definition.Path.isEmpty() ? QStringLiteral("(untitled)") : QFileInfo(definition.Path).fileName();
        QAction *choice = menu->addAction(file + QLatin1Char(':') + QString::number(definition.Line + 1) +
                                          QStringLiteral("   ") + definition.Text);
        connect(choice, &QAction::triggered, this, [this, definition] { Jump(definition); });
    }
    m_window.Status(name + QStringLiteral(" is defined ") + QString::number(found.size()) + QStringLiteral(" times."));
    menu->popup(editor->mapToGlobal(editor->rect().center()));
}

// An empty path, as for an untitled document's definition, keeps the current document. A file no
// tab holds is loaded into a new document added without a status message.
int Navigation::Show(const QString &path) {
    if (path.isEmpty())
        return m_documents.Current();
    int index = IndexOfPath(path);
    if (index >= 0) {
        m_documents.SelectTab(index);
        return index;
    }
    if (!QFileInfo(path).isFile())
        return -1;
    m_documents.NewDocument(true);
    if (!m_window.LoadFile(path))
        return -1;
    return m_documents.Current();
}

// The history keeps the editor as a QPointer, which becomes null once the editor is deleted, plus
// the path for reopening; past 50 entries the oldest goes. The selection spans the name at the
// definition's column, or is an empty caret when none is found there.
void Navigation::Jump(const Definition &definition) {
    const int from = m_documents.Current();
    if (m_documents.IsValid(from)) {
        const Range caret = m_documents.Editor(from)->GetSelection(false);
        m_history.append({m_documents.Editor(from), m_documents.TabPath(from), {caret.EndLine, caret.EndColumn}});
        if (m_history.size() > HistoryLength)
            m_history.removeFirst();
    }
    const int index = Show(definition.Path);
    if (!m_documents.IsValid(index))
        return;
    EditorControl *editor = m_documents.Editor(index);
    const QString name = NameAt(editor->GetLineText(definition.Line), definition.Column);
    editor->SetSelection({definition.Line, definition.Column, definition.Line,
                          definition.Column + static_cast<int>(name.size())},
                         true);
    const QString file = definition.Path.isEmpty() ? QStringLiteral("(untitled)") : definition.Path;
    m_window.Status(QStringLiteral("Definition (") + definition.Kind + QStringLiteral(") in ") + file +
                    QStringLiteral(", line ") + QString::number(definition.Line + 1));
}

// Loops so entries whose editor is gone and whose file cannot be shown are dropped and the next
// older one is tried. Matching the editor first lets it return to untitled documents, which have
// no path.
void Navigation::GoBack() {
    while (!m_history.isEmpty()) {
        const Place place = m_history.takeLast();
        int index = -1;
        for (int i = 0; place.Editor && m_documents.AnyOpen() && i < m_documents.Count(); ++i)
            if (m_documents.Editor(i) == place.Editor)
                index = i;
        if (index >= 0)
            m_documents.SelectTab(index);
        else if (!place.Path.isEmpty())
            index = Show(place.Path); // its tab was closed meanwhile
        if (!m_documents.IsValid(index))
            continue;
        m_documents.Editor(index)->SetSelection({place.At.Line, place.At.Column, place.At.Line, place.At.Column},
                                                true);
        return;
    }
}

QString Navigation::HoverText(int index, const Position &at) {
    if (!m_documents.IsValid(index))
        return QString();
    EditorControl *editor = m_documents.Editor(index);
    // Keyed by the tab's path, so an untitled document is looked up with "".
    return m_values.HoverText(m_documents.TabPath(index), NameAt(editor->GetLineText(at.Line), at.Column));
}
