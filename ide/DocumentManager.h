#pragma once
// The open documents: one tab and one editor each, in parallel; document 0 always exists. Also the
// window caption and the status bar texts that follow the documents.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <vector>

#include "platform/EditorControl.h"

class QLabel;
class QToolBar;
class QWidget;
class tabButtonBorder;

struct StatusPanels {
    QLabel *Line;     // 1: the selection's start line
    QLabel *Modified; // 2: the modified mark
    QLabel *Message;  // 3: messages
};

class DocumentManager : public QObject {
    Q_OBJECT
public:
    // Tabs and editors are children of host; toolbar decides where the tab strip starts.
    DocumentManager(QWidget *window, QWidget *host, QToolBar *toolbar, const StatusPanels &panels);

    int Count() const { return static_cast<int>(m_documents.size()); }
    // -1 while no document is current.
    int Current() const { return m_current; }
    bool IsValid(int index) const { return index >= 0 && index < Count(); }
    EditorControl *Editor(int index) const { return m_documents.at(index).Editor; }
    tabButtonBorder *Tab(int index) const { return m_documents.at(index).Tab; }
    // Whether tab 0 is shown, i.e. any document is open.
    bool AnyOpen() const;

    void NewDocument(bool quiet);
    void SelectTab(int index);
    // The window's activation: document 0 becomes current even when it already was.
    void Activate();
    void GotoNextTab();
    void GotoPrevTab();
    void RemoveCurrentDocument();
    void SetTabFile(int index, const QString &path);
    QString TabName(int index) const;
    QString TabPath(int index) const;
    void SetModified(int index, bool modified);
    bool IsModified(int index) const;
    // A digest of the document's file as last loaded or saved; empty while unknown.
    QByteArray FileDigest(int index) const;
    void SetFileDigest(int index, const QByteArray &digest);
    void UpdateWindowCaption();
    void Status(const QString &text);
    void LayoutTabs();

    // Top of the tab strip in twips.
    int TabStripTop() const;

signals:
    void KeyDown(EditorControl *editor, int keyCode, int shift);
    void TextChanged(EditorControl *editor);
    void ModifiedSet(int index, bool modified);
    void ControlClicked(EditorControl *editor, Position at);
    void Hovered(EditorControl *editor, Position at);

private:
    struct Document {
        tabButtonBorder *Tab;
        EditorControl *Editor;
        bool Modified;
        QByteArray Digest;
    };

    void AddDocument();
    void Connect(const Document &document);
    int IndexOfEditor(const EditorControl *editor) const;
    int IndexOfTab(const tabButtonBorder *tab) const;
    void DeselectCurrent();
    void SwitchTo(int index);

    QWidget *m_window;
    QWidget *m_host;
    QToolBar *m_toolbar;
    StatusPanels m_panels;
    std::vector<Document> m_documents;
    int m_current = 0;
};

// Width of each tab in twips for the given inner width and number of tabs.
int TabWidth(int innerWidthTwips, int count);

// Whether the window is minimised out of sight, when laying it out is left until it is shown
// again. Without a window manager a window asked to start minimised is shown all the same.
bool MinimisedOutOfSight(const QWidget &window);
