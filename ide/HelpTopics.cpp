/*
 * Maps Help menu items to page files, takes the blank-delimited word at a column, and builds a
 * file URL with an anchor for context help. An address with an anchor is opened through a
 * temporary HTML page that refreshes to it; any other address is opened directly.
 */
#include "HelpTopics.h"

#include "AssemblerLanguage.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

QString HelpTopicFile(int index) {
    static const char *const files[] = {"MARLINDE.HTM", "QORV.HTM", "OPCODES.HTM", "TEDREGS.HTM", "KEYS.HTM"};
    // Any index outside 0..4 gives an empty string.
    return index >= 0 && index < 5 ? QLatin1String(files[index]) : QString();
}

// Searches left from column for the nearest space or tab and keeps what follows it, then cuts at
// the next blank. For "  lda #$10" at column 4, the blank at index 1 gives "lda #$10", then "lda".
// With no blank on the left, the word starts at the line's start.
QString ContextHelpWord(const QString &line, int column) {
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    QString word = line;
    for (int k = qMin(column, static_cast<int>(line.size())); k >= 1; --k)
        if (blank(line[k - 1])) {
            word = line.mid(k);
            break;
        }
    for (int i = 0; i < word.size(); ++i)
        if (blank(word[i]))
            return word.left(i);
    return word;
}

// Choice 1 returns empty at once. Choices 0 and 2 start with their own page and keep the word as
// anchor unless it is not a directive: then a mnemonic picks OPCODES.HTM, and "$FF" plus two
// characters picks TEDREGS.HTM with the '$' dropped ("$ff15" gives anchor "FF15"). Any other
// choice leaves file empty and so returns an empty URL.
QUrl ContextHelpUrl(const QString &word, int assemblerChoice, const QString &programFolder) {
    QString file = assemblerChoice == 0 ? QStringLiteral("QORV.HTM")
                   : assemblerChoice == 2 ? QStringLiteral("TASM.HTM")
                                          : QString();
    if (assemblerChoice == 1)
        return QUrl();
    QString anchor = word;
    const QString upper = word.toUpper();
    if (!DirectiveList().contains(upper)) {
        static const QRegularExpression ted(QStringLiteral("^\\$FF..$"),
                                            QRegularExpression::DotMatchesEverythingOption);
        if (MnemonicList().contains(upper)) {
            file = QStringLiteral("OPCODES.HTM");
        } else if (ted.match(upper).hasMatch()) {
            anchor = upper.mid(1);
            file = QStringLiteral("TEDREGS.HTM");
        }
    }
    if (file.isEmpty())
        return QUrl();
    // programFolder is joined without a separator, so it must end with one.
    QUrl url = QUrl::fromLocalFile(programFolder + file);
    url.setFragment(anchor, QUrl::DecodedMode);
    return url;
}

QByteArray HelpRedirectPage(const QUrl &address) {
    // Fully encoded, then HTML-escaped, so the address can sit in both the attribute and the link
    // text.
    const QString target = address.toString(QUrl::FullyEncoded).toHtmlEscaped();
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                          "<meta http-equiv=\"refresh\" content=\"0; url=%1\"><title>Marlinde Help</title></head>\n"
                          "<body><p><a href=\"%1\">%1</a></p></body></html>\n")
        .arg(target)
        .toUtf8();
}

void OpenHelpAddress(const QUrl &address) {
    if (!address.hasFragment()) {
        QDesktopServices::openUrl(address);
        return;
    }
    // A page of its own each time: the browser may read it after the next one has been written.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    // Auto-removal is off so the file outlives this function while the browser reads it. The
    // runtime folder is preferred and the temp folder is the fallback.
    QTemporaryFile page(folder + QStringLiteral("/marlinde-help-XXXXXX.html"));
    page.setAutoRemove(false);
    if (!page.open()) {
        QDesktopServices::openUrl(address); // the page at least, if not its anchor
        return;
    }
    page.write(HelpRedirectPage(address));
    page.close();
    QDesktopServices::openUrl(QUrl::fromLocalFile(page.fileName()));
}
