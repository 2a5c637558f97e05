/*
 * Fills a docked list with one row per build diagnostic and turns Enter or a double-click on a row
 * into the Activated signal, which carries the row index. List stores the diagnostics, the build
 * folder and the built document index. It adds exactly one top-level item per diagnostic, in the
 * same order, so a row index is also an index into m_diagnostics. Step moves the current row round
 * the list for next and previous error, and PathOf resolves a diagnostic's file against the stored
 * folder.
 */
#include "BuildOutput.h"

#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>
#include <functional>

namespace {

// Enter on the list goes to the entry, as a double-click does.
class DiagnosticList : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    // Set by the owner to receive the row index; while it is unset, Enter falls through to the
    // tree's own key handling.
    std::function<void(int)> Enter;

protected:
    void keyPressEvent(QKeyEvent *event) override {
        // Only Return or keypad Enter, with a current item and a handler, is taken here; every
        // other key, and Enter with no current row, goes to QTreeWidget.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem() && Enter) {
            Enter(indexOfTopLevelItem(currentItem()));
            return;
        }
        QTreeWidget::keyPressEvent(event);
    }
};

} // namespace

BuildOutput::BuildOutput(QWidget *parent) : QDockWidget(QStringLiteral("Build output"), parent) {
    setObjectName(QStringLiteral("dockBuildOutput"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    auto *list = new DiagnosticList(this);
    list->setObjectName(QStringLiteral("lstBuildOutput"));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setHeaderLabels({QStringLiteral("Message"), QStringLiteral("File"), QStringLiteral("Line")});
    list->header()->setStretchLastSection(false);
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    list->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    // Both routes report the top-level index, which matches the position in m_diagnostics because
    // List adds the rows in diagnostic order.
    list->Enter = [this](int row) { emit Activated(row); };
    connect(list, &QTreeWidget::itemDoubleClicked, this,
            [this, list](QTreeWidgetItem *item) { emit Activated(list->indexOfTopLevelItem(item)); });
    m_list = list;
    setWidget(m_list);
    toggleViewAction()->setObjectName(QStringLiteral("mnuViewBuildOutput"));
    toggleViewAction()->setText(QStringLiteral("&Build output"));
    // Hidden at start; List shows the panel only when a build reports at least one diagnostic.
    hide();
}

QString BuildOutput::MessageText(const BuildDiagnostic &diagnostic) {
    // qorv's shapes put the file and line before " : ".
    const int separator = diagnostic.File.isEmpty() ? -1 : static_cast<int>(diagnostic.Message.indexOf(QLatin1String(" : ")));
    return separator >= 0 ? diagnostic.Message.mid(separator + 3) : diagnostic.Message;
}

void BuildOutput::List(const QList<BuildDiagnostic> &diagnostics, const QString &folder, int builtIndex) {
    m_diagnostics = diagnostics;
    m_folder = folder;
    m_builtIndex = builtIndex;
    m_list->clear();
    for (const BuildDiagnostic &diagnostic : diagnostics)
        m_list->addTopLevelItem(new QTreeWidgetItem(
            {MessageText(diagnostic), diagnostic.File, diagnostic.Line >= 0 ? QString::number(diagnostic.Line + 1) : QString()}));
    if (diagnostics.isEmpty())
        return;
    // The build has gone to the first entry already; next error goes on from there.
    SetCurrentRow(0);
    show();
}

QString BuildOutput::PathOf(const BuildDiagnostic &diagnostic) const {
    // Relative names resolve against the build folder, and cleanPath folds "." and ".." parts:
    // "../inc/x.asm" from "/p/src/" gives "/p/inc/x.asm".
    return diagnostic.File.isEmpty() ? QString() : QDir::cleanPath(QDir(m_folder).absoluteFilePath(diagnostic.File));
}

int BuildOutput::CurrentRow() const { return m_list->currentItem() ? m_list->indexOfTopLevelItem(m_list->currentItem()) : -1; }

void BuildOutput::SetCurrentRow(int row) {
    // Rows out of range, -1 included, are ignored and the current row stays as it was.
    if (row >= 0 && row < Count())
        m_list->setCurrentItem(m_list->topLevelItem(row));
}

int BuildOutput::Step(int direction) {
    if (m_diagnostics.isEmpty())
        return -1;
    const int current = CurrentRow();
    const int count = Count();
    // With no current row, the first entry is chosen whatever the direction. Adding count keeps
    // the sum non-negative: with 5 rows, current 0 and direction -1 give (0 - 1 + 5) % 5 = 4.
    const int row = current < 0 ? 0 : (current + direction + count) % count;
    SetCurrentRow(row);
    return row;
}
