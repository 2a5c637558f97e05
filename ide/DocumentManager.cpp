/*
 * Keeps a vector of documents, each pairing a tab button with an editor, a modified flag and a
 * file digest, plus m_current, the index of the shown document, where -1 means none. Document 0 is
 * created in the constructor and is never erased: closing the only document just hides its tab,
 * which is why AnyOpen reads tab 0's visibility. New documents copy their size, geometry, colours,
 * font and language from document 0 and start hidden. SwitchTo hides the old editor, shows the new
 * one and refreshes the window title. Editor signals are mapped back to an index by pointer
 * search, because indices shift when an earlier document is removed.
 */
#include "DocumentManager.h"

#include "modUtils.h"
#include "platform/EditorControl.h"
#include "tabButtonBorder.h"

#include <QLabel>
#include <QToolBar>
#include <QWidget>
#include <QWindow>

namespace {

// Only tab 0 gets this height directly; every later tab copies tab 0's size in AddDocument.
constexpr int TabHeightTwips = 360;

} // namespace

// Takes a 30-twip margin off the inner width, shares the rest evenly (rounding half to even),
// snaps down to a multiple of 15 and clamps to 900..3000. With 6030 twips and 4 tabs, 6000/4 =
// 1500, which is kept. With 20 tabs, 300 is raised to 900. count must not be zero; LayoutTabs
// passes Count(), which is at least 1 because document 0 is never erased.
int TabWidth(int innerWidthTwips, int count) {
    int w = static_cast<int>(RoundHalfEven(static_cast<double>(innerWidthTwips - 30) / count));
    // C++ % takes the sign of the dividend, so adding 15 and taking % again keeps the remainder in
    // 0..14; for w = 1512 the remainder is 12, giving 1500.
    w -= ((w % 15) + 15) % 15; // the largest multiple of 15 not above w
    if (w > 3000)
        w = 3000;
    if (w < 900)
        w = 900;
    return w;
}

// Out of sight means minimised with no native window or one that is not exposed; a minimised
// window that is still exposed is laid out as usual.
bool MinimisedOutOfSight(const QWidget &window) {
    const QWindow *handle = window.windowHandle();
    return window.isMinimized() && !(handle && handle->isExposed());
}

// m_current starts at 0 while editor 0 is still hidden, so SelectTab(0) would return early;
// Activate goes through SwitchTo to show it.
DocumentManager::DocumentManager(QWidget *window, QWidget *host, QToolBar *toolbar, const StatusPanels &panels)
    : QObject(window), m_window(window), m_host(host), m_toolbar(toolbar), m_panels(panels) {
    AddDocument();
    Tab(0)->resize(Tab(0)->width(), PixelsFromTwips(TabHeightTwips));
    Tab(0)->NewSelected(false);
}

// Starts unmodified with an empty digest; the tab and editor are both children of host.
void DocumentManager::AddDocument() {
    Document document{new tabButtonBorder(m_host), new EditorControl(m_host), false, {}};
    if (!m_documents.empty()) {
        // A new document starts as a copy of document 0.
        const Document &first = m_documents.front();
        document.Tab->resize(first.Tab->size());
        document.Editor->setGeometry(first.Editor->geometry());
        for (int colorClass : AllColorClasses)
            document.Editor->SetColor(colorClass, first.Editor->GetColor(colorClass));
        document.Editor->SetFont(first.Editor->Font());
        document.Editor->SetLanguage(first.Editor->Language());
    }
    // Every editor starts hidden; only SwitchTo shows one, the current document's.
    document.Editor->hide();
    m_documents.push_back(document);
    // Each lambda captures the widget pointer rather than an index, and looks the index up when
    // the signal arrives, so it stays right after earlier documents are removed.
    Connect(document);
}

void DocumentManager::Connect(const Document &document) {
    tabButtonBorder *tab = document.Tab;
    connect(tab, &tabButtonBorder::Click, this, [this, tab] { SelectTab(IndexOfTab(tab)); });
    connect(document.Editor, &EditorControl::ModifiedChanged, this,
            [this](EditorControl *editor) { SetModified(IndexOfEditor(editor), editor->ModifiedFlag()); });
    // Whichever editor raised the signal, the Line panel shows the current document's selection
    // start line, followed by a space.
    connect(document.Editor, &EditorControl::SelectionChanged, this, [this](EditorControl *) {
        if (IsValid(m_current))
            m_panels.Line->setText(QString::number(Editor(m_current)->GetSelection(true).StartLine) + QLatin1Char(' '));
    });
    // These four are forwarded unchanged, so other classes connect to the manager once instead of
    // to each editor.
    connect(document.Editor, &EditorControl::KeyDown, this, &DocumentManager::KeyDown);
    connect(document.Editor, &EditorControl::TextChanged, this, &DocumentManager::TextChanged);
    connect(document.Editor, &EditorControl::ControlClicked, this, &DocumentManager::ControlClicked);
    connect(document.Editor, &EditorControl::Hovered, this, &DocumentManager::Hovered);
}

// Linear search by pointer. It returns -1 for an editor no longer held, and the IsValid checks in
// the callers make that a no-op.
int DocumentManager::IndexOfEditor(const EditorControl *editor) const {
    for (int i = 0; i < Count(); ++i)
        if (m_documents[i].Editor == editor)
            return i;
    return -1;
}

int DocumentManager::IndexOfTab(const tabButtonBorder *tab) const {
    for (int i = 0; i < Count(); ++i)
        if (m_documents[i].Tab == tab)
            return i;
    return -1;
}

// Tab 0 is hidden only when the last document closes, and NewDocument shows it again.
bool DocumentManager::AnyOpen() const { return !Tab(0)->isHidden(); }

// With nothing open, document 0 is reused and index stays 0; otherwise a document is appended at
// index Count(). quiet suppresses the status message.
void DocumentManager::NewDocument(bool quiet) {
    int index = 0;
    if (AnyOpen()) {
        index = Count();
        AddDocument();
    } else {
        Tab(0)->NewCaption(QString());
    }
    Editor(index)->SetText(QString());
    if (index > 0) {
        const tabButtonBorder *before = Tab(index - 1);
        // A first position 30 twips right of the previous tab; LayoutTabs below sets the final
        // geometry.
        Tab(index)->move(before->x() + before->width() + PixelsFromTwips(30), before->y());
    }
    Tab(index)->show();
    Tab(index)->NewCaption(QString());
    Tab(index)->NewToolTipText(QString());
    // Needed when document 0 is reused, since it may still carry the closed document's flag and
    // digest.
    SetModified(index, false);
    SetFileDigest(index, {});
    SelectTab(index);
    LayoutTabs();
    if (!quiet)
        Status(QStringLiteral("New file created."));
}

void DocumentManager::DeselectCurrent() {
    if (!IsValid(m_current))
        return;
    Tab(m_current)->NewSelected(false);
    Editor(m_current)->hide();
}

// Unlike SelectTab it does not skip the current index. Index -1 leaves nothing selected and sets
// the plain program title.
void DocumentManager::SwitchTo(int index) {
    DeselectCurrent();
    m_current = index;
    UpdateWindowCaption();
    if (index == -1)
        return;
    Tab(index)->NewSelected(true);
    Editor(index)->show();
    Editor(index)->setFocus();
}

void DocumentManager::SelectTab(int index) {
    if (index == m_current)
        return;
    SwitchTo(index);
}

void DocumentManager::Activate() { SwitchTo(0); }

void DocumentManager::GotoNextTab() {
    if (m_current == -1)
        return;
    // Wraps around: with 3 documents, tab 2 goes to 0.
    SelectTab((m_current + 1) % Count());
}

void DocumentManager::GotoPrevTab() {
    if (m_current == -1)
        return;
    // Count()-1 is added so the sum stays non-negative: from 0 with 3 documents, (2+0)%3 = 2.
    SelectTab((Count() - 1 + m_current) % Count());
}

// After the erase, the same index holds the following document, so that one becomes current; if
// the last was closed, the one before it is. Closing 1 of 3 shows the former 2, now at 1; closing
// 2 of 3 shows 1. With a single document, tab 0 hides and m_current becomes -1.
void DocumentManager::RemoveCurrentDocument() {
    const int removed = m_current;
    const int count = Count();
    DeselectCurrent();
    // The closed document's editor and tab go; those after it move down one place with everything
    // they hold. Document 0 stays, hidden, when it was the only one.
    if (count == 1) {
        Tab(0)->hide();
    } else if (IsValid(removed)) {
        // Copied before the erase because the vector element goes away. The widgets are deleted
        // later through the event loop and hidden now so they vanish at once.
        const Document document = m_documents[removed];
        m_documents.erase(m_documents.begin() + removed);
        document.Tab->deleteLater();
        document.Tab->hide();
        document.Editor->deleteLater();
        document.Editor->hide();
    }
    if (AnyOpen()) {
        SwitchTo(removed == count - 1 ? removed - 1 : removed);
    } else {
        m_current = -1;
        UpdateWindowCaption();
    }
    LayoutTabs();
}

// The tab widget is where the path is kept: the tool tip holds the full path and the caption holds
// the part after the last '/'. TabPath and TabName read these back. A path without '/' gives
// lastIndexOf -1, so mid(0) keeps it whole.
void DocumentManager::SetTabFile(int index, const QString &path) {
    if (!IsValid(index))
        return;
    Tab(index)->NewToolTipText(path);
    Tab(index)->NewCaption(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
}

QString DocumentManager::TabName(int index) const { return IsValid(index) ? Tab(index)->Caption() : QString(); }

QString DocumentManager::TabPath(int index) const { return IsValid(index) ? Tab(index)->ToolTipText() : QString(); }

// Only the current document is shown in the Modified panel, but ModifiedSet is emitted for any
// valid index, even when the flag did not change.
void DocumentManager::SetModified(int index, bool modified) {
    if (!IsValid(index))
        return;
    m_documents[index].Modified = modified;
    if (index == m_current) {
        m_panels.Modified->setText(modified ? QStringLiteral("*") : QString());
        m_panels.Modified->setToolTip(modified ? QStringLiteral("Modified") : QStringLiteral("Unmodified"));
    }
    emit ModifiedSet(index, modified);
}

bool DocumentManager::IsModified(int index) const { return IsValid(index) && m_documents[index].Modified; }

QByteArray DocumentManager::FileDigest(int index) const {
    return IsValid(index) ? m_documents[index].Digest : QByteArray();
}

void DocumentManager::SetFileDigest(int index, const QByteArray &digest) {
    if (IsValid(index))
        m_documents[index].Digest = digest;
}

void DocumentManager::UpdateWindowCaption() {
    if (m_current == -1) {
        m_window->setWindowTitle(ProgramTitle());
        return;
    }
    const QString name = TabName(m_current);
    // An empty caption shows as "(untitled) - " followed by the program title.
    m_window->setWindowTitle((name.isEmpty() ? QStringLiteral("(untitled)") : name) + QStringLiteral(" - ") + ProgramTitle());
}

void DocumentManager::Status(const QString &text) { m_panels.Message->setText(text); }

int DocumentManager::TabStripTop() const {
    // A visible toolbar's height plus a 30-twip gap; 0 when the toolbar is hidden.
    return m_toolbar->isHidden() ? 0 : TwipsFromPixels(m_toolbar->height()) + 30;
}

void DocumentManager::LayoutTabs() {
    if (MinimisedOutOfSight(*m_window))
        return;
    // Tab i starts at i*w+30 twips and is w-30 wide, leaving a 30-twip gap. With w = 1500, tab 1
    // sits at 1530 and is 1470 wide. Heights are kept.
    const int w = TabWidth(TwipsFromPixels(m_host->width()), Count());
    const int top = TabStripTop();
    for (int i = 0; i < Count(); ++i)
        Tab(i)->setGeometry(PixelsFromTwips(i * w + 30), PixelsFromTwips(top), PixelsFromTwips(w - 30),
                            Tab(i)->height());
}
