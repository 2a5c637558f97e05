#pragma once
// The find/replace dialog of the editor component. Not modal: the text stays editable.

#include <QDialog>

class QsciScintilla;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class FindReplaceDialog : public QDialog {
    Q_OBJECT
public:
    FindReplaceDialog(QsciScintilla *editor, QWidget *parent);

    void ShowFind();
    void ShowReplace();
    // Without a search text yet, these open the find dialog instead.
    void FindNext();
    void FindPrevious();

private:
    void Open(bool replace);
    bool Search(bool forward);
    void ReplaceOne();
    void ReplaceAll();

    QsciScintilla *m_editor;
    QLineEdit *m_findText;
    QLineEdit *m_replaceText;
    QLabel *m_replaceLabel;
    QCheckBox *m_matchCase;
    QCheckBox *m_wholeWord;
    QPushButton *m_replaceButton;
    QPushButton *m_replaceAllButton;
    QLabel *m_result;
};
