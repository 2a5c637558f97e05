#pragma once
// Go to definition (F12, Ctrl+click), back to where it was asked (Alt+Left), and the value of the
// name under the resting mouse from the document's last successful build.

#include "Definitions.h"
#include "SymbolValues.h"
#include "platform/EditorControl.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <optional>

class DocumentManager;
class frmEdit;

class Navigation : public QObject {
    Q_OBJECT
public:
    Navigation(frmEdit &window, DocumentManager &documents);

    // The definitions of the name at a place of a document.
    QList<Definition> DefinitionsAt(int index, const Position &at) const;
    // At the caret of the current document: one definition is shown at once, several are offered
    // in a list beside the caret.
    void GoToDefinition();
    void Jump(const Definition &definition);
    void GoBack();

    // "name = $c000 (49152)" for the name at a place of a document, or "".
    QString HoverText(int index, const Position &at);
    SymbolValues &Values() { return m_values; }

private:
    struct Place {
        QPointer<EditorControl> Editor;
        QString Path;
        Position At;
    };

    std::optional<QString> SourceTextOf(const QString &path) const;
    int IndexOfPath(const QString &path) const;
    // Makes the document of path current, opening the file when no tab holds it; -1 when it cannot.
    int Show(const QString &path);

    frmEdit &m_window;
    DocumentManager &m_documents;
    SymbolValues m_values;
    QList<Place> m_history;
};
