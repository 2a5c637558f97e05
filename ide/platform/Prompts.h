#pragma once
// Every modal question the editor asks goes through one Prompts object, so that tests can answer
// them. Texts use CR LF for line breaks, as the program writes them.

#include <QString>

class QColor;
class QFont;
class QFontDialog;
class QWidget;

class Prompts {
public:
    enum class Icon { Warning, Information, Question };
    enum class Buttons { YesNo, YesNoCancel };
    enum class Answer { Yes, No, Cancel };

    virtual ~Prompts() = default;

    virtual void Message(Icon icon, const QString &title, const QString &text) = 0;
    virtual Answer Question(const QString &title, const QString &text, Buttons buttons, Answer defaultButton) = 0;
    // The answer, or "" when cancelled.
    virtual QString InputBox(const QString &prompt, const QString &title, const QString &defaultText) = 0;
    // filter as "Description|patterns|Description|patterns", patterns separated by ";"; the dialog
    // starts in folder ("": the working folder). The chosen path, or "" when cancelled.
    virtual QString OpenFileName(const QString &title, const QString &filter, const QString &folder) = 0;
    // A fixed-pitch font, starting from the given one; false when cancelled.
    virtual bool ChooseFont(QFont &font) = 0;
    // A colour, starting from the given one; false when cancelled.
    virtual bool ChooseColor(QColor &color) = 0;
};

// The real dialogs.
class DialogPrompts : public Prompts {
public:
    void Message(Icon icon, const QString &title, const QString &text) override;
    Answer Question(const QString &title, const QString &text, Buttons buttons, Answer defaultButton) override;
    QString InputBox(const QString &prompt, const QString &title, const QString &defaultText) override;
    QString OpenFileName(const QString &title, const QString &filter, const QString &folder) override;
    bool ChooseFont(QFont &font) override;
    bool ChooseColor(QColor &color) override;
};

// "Assembler Files|*.asm;*.in|All Files|*.*" -> "Assembler Files (*.asm *.in);;All Files (*)"
QString FileDialogFilter(const QString &filter);

// Sets up the font dialog: fixed-pitch faces only, no effects, starting on the font's own face
// and style.
void PrepareFontDialog(QFontDialog &dialog, const QFont &font);
