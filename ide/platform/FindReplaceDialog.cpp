/*
 * A non-modal find and replace dialog that works on one QScintilla editor. Open shows it in find
 * or replace mode, hiding the replace widgets for find, and takes the search text from a selection
 * on one line. The buttons call Search, ReplaceOne and ReplaceAll. Each of these reads the search
 * text and the case and whole-word boxes anew on every call and reports in the result label. The
 * editor's selection carries the current match from one call to the next, and ReplaceOne relies on
 * it.
 */
#include "platform/FindReplaceDialog.h"

#include <Qsci/qsciscintilla.h>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

FindReplaceDialog::FindReplaceDialog(QsciScintilla *editor, QWidget *parent) : QDialog(parent), m_editor(editor) {
    setModal(false);
    m_findText = new QLineEdit(this);
    m_replaceText = new QLineEdit(this);
    m_replaceLabel = new QLabel(tr("Replace with:"), this);
    m_matchCase = new QCheckBox(tr("Match case"), this);
    m_wholeWord = new QCheckBox(tr("Whole word"), this);
    m_result = new QLabel(this);
    auto *next = new QPushButton(tr("Find Next"), this);
    auto *previous = new QPushButton(tr("Find Previous"), this);
    m_replaceButton = new QPushButton(tr("Replace"), this);
    m_replaceAllButton = new QPushButton(tr("Replace All"), this);
    auto *close = new QPushButton(tr("Close"), this);
    // As the default button, Find Next is what Enter in either text field triggers.
    next->setDefault(true);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Find what:"), this), 0, 0);
    grid->addWidget(m_findText, 0, 1);
    grid->addWidget(m_replaceLabel, 1, 0);
    grid->addWidget(m_replaceText, 1, 1);
    grid->addWidget(m_matchCase, 2, 0, 1, 2);
    grid->addWidget(m_wholeWord, 3, 0, 1, 2);
    grid->addWidget(m_result, 4, 0, 1, 2);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {next, previous, m_replaceButton, m_replaceAllButton, close})
        buttons->addWidget(b);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 5, 1);

    connect(next, &QPushButton::clicked, this, [this] { Search(true); });
    connect(previous, &QPushButton::clicked, this, [this] { Search(false); });
    connect(m_replaceButton, &QPushButton::clicked, this, &FindReplaceDialog::ReplaceOne);
    connect(m_replaceAllButton, &QPushButton::clicked, this, &FindReplaceDialog::ReplaceAll);
    // Close only hides the dialog, so the texts and checkboxes keep their values for the next
    // Open, FindNext or FindPrevious.
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
}

void FindReplaceDialog::Open(bool replace) {
    setWindowTitle(replace ? tr("Replace") : tr("Find"));
    for (QWidget *w : {static_cast<QWidget *>(m_replaceLabel), static_cast<QWidget *>(m_replaceText),
                       static_cast<QWidget *>(m_replaceButton), static_cast<QWidget *>(m_replaceAllButton)})
        w->setVisible(replace);
    // A selection that spans lines is not taken as search text; the field then keeps whatever it
    // held before.
    if (m_editor->hasSelectedText() && !m_editor->selectedText().contains(QLatin1Char('\n')))
        m_findText->setText(m_editor->selectedText());
    m_result->clear();
    show();
    // raise and activateWindow bring an already visible dialog to the front, where show alone
    // would leave it behind the editor.
    raise();
    activateWindow();
    m_findText->setFocus();
    // Selecting the whole search text lets typing replace it at once.
    m_findText->selectAll();
}

void FindReplaceDialog::ShowFind() { Open(false); }
void FindReplaceDialog::ShowReplace() { Open(true); }

void FindReplaceDialog::FindNext() {
    if (m_findText->text().isEmpty())
        ShowFind();
    else
        Search(true);
}

void FindReplaceDialog::FindPrevious() {
    if (m_findText->text().isEmpty())
        ShowFind();
    else
        Search(false);
}

bool FindReplaceDialog::Search(bool forward) {
    const QString what = m_findText->text();
    if (what.isEmpty())
        return false;
    // Negative line and index make findFirst start at the current position.
    int line = -1, index = -1;
    if (!forward && m_editor->hasSelectedText()) {
        // Searching backwards starts before the current match, not inside it.
        int lineTo, indexTo;
        m_editor->getSelection(&line, &index, &lineTo, &indexTo);
    }
    // The arguments are plain text rather than a regular expression, the case and whole-word
    // boxes, and wrapping at the document's end, in the given direction. A found match is
    // selected, which is what ReplaceOne later compares.
    const bool found = m_editor->findFirst(what, false, m_matchCase->isChecked(), m_wholeWord->isChecked(), true,
                                           forward, line, index);
    m_result->setText(found ? QString() : tr("Text not found."));
    return found;
}

void FindReplaceDialog::ReplaceOne() {
    // The selection must equal the search text under the current case rule, so with Match case off
    // a selected "Foo" counts for "foo". When it does not match, the click only moves on to the
    // next match, so repeated clicks replace matches one by one.
    const Qt::CaseSensitivity cs = m_matchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (m_editor->hasSelectedText() && m_editor->selectedText().compare(m_findText->text(), cs) == 0)
        m_editor->replaceSelectedText(m_replaceText->text());
    Search(true);
}

void FindReplaceDialog::ReplaceAll() {
    const QString what = m_findText->text();
    if (what.isEmpty())
        return;
    int count = 0;
    // Grouping makes the whole run one undo step.
    m_editor->beginUndoAction();
    bool found =
        m_editor->findFirst(what, false, m_matchCase->isChecked(), m_wholeWord->isChecked(), false, true, 0, 0);
    while (found) {
        m_editor->replace(m_replaceText->text());
        ++count;
        found = m_editor->findNext();
    }
    m_editor->endUndoAction();
    // %n with count picks the translated plural form, for example "3 replacement(s)." after three
    // matches.
    m_result->setText(tr("%n replacement(s).", nullptr, count));
}
