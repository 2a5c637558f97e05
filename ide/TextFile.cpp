/*
 * Reads a text file into lines without line ends and trims spaces and tabs from text.
 */
#include "TextFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

} // namespace

QString TrimBlanks(const QString &text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

bool ReadTextLines(const QString &path, QStringList *lines) {
    lines->clear();
    // Missing paths and folders fail before opening; lines was cleared first, so any failure
    // leaves it empty.
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    // These three leading bytes are removed before decoding, so they never become part of the
    // first line.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // An empty file gives no lines rather than the single empty line split would make.
    if (bytes.isEmpty())
        return true;
    *lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    // "a\nb\n" splits into "a", "b" and "", and only that trailing empty piece goes.
    if (lines->last().isEmpty())
        lines->removeLast(); // the line end of the last line
    for (QString &line : *lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return true;
}
