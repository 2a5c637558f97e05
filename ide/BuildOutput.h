#pragma once
// The "Build output" panel, docked under the editor: every diagnostic of the last build with its
// file and line, in the order the assembler printed them. Hidden until a build reports something.

#include "BuildResult.h"

#include <QDockWidget>
#include <QList>
#include <QString>

class QTreeWidget;

class BuildOutput : public QDockWidget {
    Q_OBJECT
public:
    explicit BuildOutput(QWidget *parent);

    // After a build that ran in folder on document builtIndex: lists its diagnostics, the first one
    // current, and shows the panel when there are any; an empty list leaves the panel as it was.
    void List(const QList<BuildDiagnostic> &diagnostics, const QString &folder, int builtIndex);

    int Count() const { return static_cast<int>(m_diagnostics.size()); }
    const BuildDiagnostic &At(int row) const { return m_diagnostics.at(row); }
    QString Folder() const { return m_folder; }
    int BuiltIndex() const { return m_builtIndex; }
    // The full path of a diagnostic's file, as the build named it relative to its folder; "" when none.
    QString PathOf(const BuildDiagnostic &diagnostic) const;

    int CurrentRow() const;
    // Moves to the next (+1) or previous (-1) entry, round from the last to the first and back, and
    // answers it; -1 when the list is empty.
    int Step(int direction);
    void SetCurrentRow(int row);

    // The message without the file and line that its own columns show.
    static QString MessageText(const BuildDiagnostic &diagnostic);

signals:
    // A double-click or Enter on an entry.
    void Activated(int row);

private:
    QTreeWidget *m_list;
    QList<BuildDiagnostic> m_diagnostics;
    QString m_folder;
    int m_builtIndex = -1;
};
