/*
 * Turns a snippet file into menu items and inserts a chosen snippet into the current editor.
 * LoadAutoCode reads the lines, ParseAutoCode splits them into captioned snippets, and each menu
 * item keeps its own copy of one snippet. When an item is triggered, InsertAutoCode replaces the
 * selection with the text from SnippetText, which joins the lines with the editor's line end.
 * Reloading clears the menu first, so earlier items never pile up.
 */
#include "AutoCode.h"

#include "DocumentManager.h"
#include "TextFile.h"
#include "frmEdit.h"
#include "platform/EditorControl.h"

#include <QAction>
#include <QMenu>

std::vector<Snippet> ParseAutoCode(const QStringList &lines) {
    std::vector<Snippet> snippets;
    bool inSnippet = false;
    for (const QString &line : lines) {
        const QString trimmed = TrimBlanks(line);
        if (trimmed.startsWith(QLatin1Char('['))) {
            // "[]" names nothing: its lines belong to no snippet.
            const QString caption = trimmed.mid(1, trimmed.size() - 2);
            // After an empty caption, the following lines are dropped until the next named header.
            inSnippet = !caption.isEmpty();
            if (inSnippet)
                snippets.push_back({caption, {}});
        } else if (inSnippet) {
            // The untrimmed line is kept, so the snippet's indentation survives.
            snippets.back().Lines << line;
        }
    }
    return snippets;
}

QString SnippetText(const Snippet &snippet, const QString &lineEnd, const QString &leftOfCaret) {
    QString text = snippet.Lines.join(lineEnd);
    // Only one tab is removed, and only from the first line, so a snippet already indented by the
    // caret's line is not indented twice.
    if (text.startsWith(QLatin1Char('\t')) && leftOfCaret.startsWith(QLatin1Char('\t')))
        text.remove(0, 1);
    return text;
}

void InsertAutoCode(EditorControl &editor, const Snippet &snippet) {
    const Range selection = editor.GetSelection(true);
    const QString left = editor.GetLineText(selection.StartLine).left(selection.StartColumn);
    editor.SetSelectedText(SnippetText(snippet, editor.LineEnd(), left));
}

void LoadAutoCode(frmEdit &window, const QString &path) {
    QStringList lines;
    ReadTextLines(path, &lines);
    QMenu *menu = window.AutoCodeMenu();
    menu->clear();
    const std::vector<Snippet> snippets = ParseAutoCode(lines);
    for (size_t i = 0; i < snippets.size(); ++i) {
        QString caption = snippets[i].Caption;
        // Qt treats a single "&" as a shortcut marker, so doubling it shows the character itself.
        auto *item = menu->addAction(caption.replace(QLatin1Char('&'), QLatin1String("&&")));
        item->setObjectName(QStringLiteral("mnuAutoCode%1").arg(i));
        // The snippets vector is local, so each action copies its snippet into the lambda. If no
        // document is current, the item does nothing.
        QObject::connect(item, &QAction::triggered, &window, [&window, snippet = snippets[i]] {
            DocumentManager &documents = window.Documents();
            if (documents.IsValid(documents.Current()))
                InsertAutoCode(*documents.Editor(documents.Current()), snippet);
        });
    }
    menu->menuAction()->setVisible(!snippets.empty());
}
