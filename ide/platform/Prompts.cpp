#include "platform/Prompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QInputDialog>
#include <QLineEdit>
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
    QInputDialog dialog(Owner());
    dialog.setWindowTitle(title);
    dialog.setLabelText(Displayed(prompt));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(defaultText);
    // Wide enough to show a full path of 60 characters. A line edit's size hint is 17 "x" wide
    // plus its frame and margins.
    if (auto *edit = dialog.findChild<QLineEdit *>()) {
        const QFontMetrics metrics = edit->fontMetrics();
        const int margins = edit->sizeHint().width() - metrics.horizontalAdvance(QString(17, QLatin1Char('x')));
        edit->setMinimumWidth(metrics.horizontalAdvance(QString(60, QLatin1Char('x'))) + qMax(margins, 0));
    }
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

QString DialogPrompts::OpenFileName(const QString &title, const QString &filter, const QString &folder) {
    return QFileDialog::getOpenFileName(Owner(), title, folder, FileDialogFilter(filter));
}

bool DialogPrompts::ChooseFont(QFont &font) {
    QFontDialog dialog(Owner());
    PrepareFontDialog(dialog, font);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    font = dialog.selectedFont();
    return true;
}

void PrepareFontDialog(QFontDialog &dialog, const QFont &font) {
    // Qt's own dialog: the desktop's may not keep to fixed-pitch fonts.
    dialog.setOptions(QFontDialog::MonospacedFonts | QFontDialog::DontUseNativeDialog);
    // Strikethrough and underline are not chosen here: their boxes would change nothing. The
    // sample beside them keeps the height they gave it.
    const QList<QGroupBox *> groups = dialog.findChildren<QGroupBox *>();
    for (QGroupBox *group : groups) {
        if (group->findChildren<QCheckBox *>().isEmpty())
            continue;
        for (QGroupBox *other : groups)
            if (other != group)
                other->setMinimumHeight(group->sizeHint().height());
        group->hide();
    }

    // The dialog looks the font up by face and style name. A face that is not installed (the
    // stored default) is shown as the fixed-pitch face that stands in for it, and the style by the
    // name the face itself gives it ("Book", not "Normal"): a style the dialog cannot find makes
    // it preselect the first one listed, often italic, and OK would then change the font.
    QFont shown = font;
    shown.setStyleHint(QFont::TypeWriter);
    shown.setFixedPitch(true);
    const QFontInfo resolved(shown);
    shown.setFamily(resolved.family());
    shown.setStyleName(QFontDatabase::styleString(resolved));
    dialog.setCurrentFont(shown);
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
