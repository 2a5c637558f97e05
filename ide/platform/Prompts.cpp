#include "platform/Prompts.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QStringList>

namespace {

QString Displayed(const QString &text) {
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return shown;
}

QWidget *Owner() { return QApplication::activeWindow(); }

} // namespace

void DialogPrompts::Message(Icon icon, const QString &title, const QString &text) {
    const QMessageBox::Icon shown = icon == Icon::Warning       ? QMessageBox::Warning
                                    : icon == Icon::Information ? QMessageBox::Information
                                                                : QMessageBox::Question;
    QMessageBox box(shown, title, Displayed(text), QMessageBox::Ok, Owner());
    box.exec();
}

Prompts::Answer DialogPrompts::Question(const QString &title, const QString &text, Buttons buttons,
                                        Answer defaultButton) {
    QMessageBox::StandardButtons shown = QMessageBox::Yes | QMessageBox::No;
    if (buttons == Buttons::YesNoCancel)
        shown |= QMessageBox::Cancel;
    QMessageBox box(QMessageBox::Question, title, Displayed(text), shown, Owner());
    box.setDefaultButton(defaultButton == Answer::Yes  ? QMessageBox::Yes
                         : defaultButton == Answer::No ? QMessageBox::No
                                                       : QMessageBox::Cancel);
    const int result = box.exec();
    if (result == QMessageBox::Yes)
        return Answer::Yes;
    if (result == QMessageBox::No)
        return Answer::No;
    // Escape or the close box on a Yes/No question means No.
    return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
}

QString DialogPrompts::InputBox(const QString &prompt, const QString &title, const QString &defaultText) {
    bool ok = false;
    const QString answer =
        QInputDialog::getText(Owner(), title, Displayed(prompt), QLineEdit::Normal, defaultText, &ok);
    return ok ? answer : QString();
}

QString DialogPrompts::OpenFileName(const QString &title, const QString &filter) {
    return QFileDialog::getOpenFileName(Owner(), title, QString(), FileDialogFilter(filter));
}

bool DialogPrompts::ChooseFont(QFont &font) {
    bool ok = false;
    // Qt's own dialog: the desktop's may not keep to fixed-pitch fonts.
    const QFont chosen = QFontDialog::getFont(&ok, font, Owner(), QString(),
                                              QFontDialog::MonospacedFonts | QFontDialog::DontUseNativeDialog);
    if (ok)
        font = chosen;
    return ok;
}

bool DialogPrompts::ChooseColor(QColor &color) {
    const QColor chosen = QColorDialog::getColor(color, Owner());
    if (!chosen.isValid())
        return false;
    color = chosen;
    return true;
}

QString FileDialogFilter(const QString &filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &pattern : patterns)
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*"); // every file, also one without a dot
        filters << parts[i] + QLatin1String(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters.join(QLatin1String(";;"));
}
