#include "BuildResult.h"

#include "modUtils.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

QStringList Lines(const QString &text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the end of the last line, not a line of its own
    return lines;
}

// The banner variants that precede qorv's first line of interest.
int SkipQorvBanner(const QStringList &lines) {
    int next = 1;
    if (lines[0].endsWith(QLatin1String("1252,")) && next < lines.size())
        ++next;
    if (lines[next - 1].startsWith(QLatin1String("try")))
        ++next;
    return next;
}

// "12:source text": qorv's echo of the line in error, which precedes its position line.
bool IsSourceEcho(const QString &line) {
    static const QRegularExpression echo(QStringLiteral("^[0-9]+:"));
    return echo.match(line).hasMatch();
}

// "4 lines read, 1 error in pass 1." and "2 errors in pass 2.": counts, not diagnostics.
bool IsQorvSummary(const QString &line) {
    static const QRegularExpression summary(
        QStringLiteral("^([0-9]+ lines read, )?[0-9]+ errors? in pass [12]\\.$"));
    return summary.match(line).hasMatch();
}

// The three shapes of a qorv diagnostic:
//   "name",12 : Message.            "name",12 (macro) : Message.
//   File name, Line 12 : Undefined label x
//   QV65 : Message.                 (and any other line: no file, no line)
// Messages and macro and label names hold no quote and no ", Line ", so the last separator is the
// one that ends the file name, whatever the name holds.
BuildDiagnostic QorvDiagnostic(const QString &line) {
    BuildDiagnostic diagnostic;
    diagnostic.Message = line;
    if (line.startsWith(QLatin1String("FILE "), Qt::CaseInsensitive)) {
        const int comma = line.lastIndexOf(QLatin1String(", Line "));
        if (comma > 4) {
            diagnostic.File = line.mid(5, comma - 5);
            diagnostic.Line = NumericInt(line.mid(comma + 7).section(QLatin1Char(' '), 0, 0)) - 1;
        }
    } else if (line.startsWith(QLatin1Char('"'))) {
        const int close = line.lastIndexOf(QLatin1String("\","));
        if (close > 0) {
            diagnostic.File = line.mid(1, close - 1);
            diagnostic.Line = NumericInt(line.mid(close + 2).section(QLatin1Char(' '), 0, 0)) - 1;
        }
    }
    return diagnostic;
}

BuildVerdict ReadQorv(const QStringList &lines) {
    BuildVerdict verdict;
    QList<BuildDiagnostic> summaries;
    for (int i = SkipQorvBanner(lines); i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.isEmpty() || IsSourceEcho(line))
            continue;
        (IsQorvSummary(line) ? summaries : verdict.Diagnostics).append(QorvDiagnostic(line));
    }
    // Anything after the banner is a failure; a summary shows only when nothing else names it.
    if (verdict.Diagnostics.isEmpty())
        verdict.Diagnostics = summaries;
    verdict.Success = verdict.Diagnostics.isEmpty();
    return verdict;
}

// "name (12): error: Message." and DASM's closing verdicts.
BuildVerdict ReadDasm(const QStringList &lines) {
    static const QRegularExpression error(QStringLiteral("^(.*) \\(([0-9]+)\\): error: "));
    BuildVerdict verdict;
    for (const QString &line : lines) {
        const QRegularExpressionMatch match = error.match(line);
        if (match.hasMatch())
            verdict.Diagnostics.append({line, match.captured(1), match.captured(2).toInt() - 1});
        else if (line.startsWith(QLatin1String("Fatal assembly error")) ||
                 line.startsWith(QLatin1String("Unrecoverable error")))
            verdict.Diagnostics.append({line, QString(), -1});
    }
    verdict.Success = verdict.Diagnostics.isEmpty();
    return verdict;
}

// "name line 0012: Message" after the banner.
BuildVerdict ReadTasm(const QStringList &lines) {
    BuildVerdict verdict;
    int first = 0;
    if (lines[0].endsWith(QLatin1String("1252,")) && lines.size() > 1)
        first = 1;
    if (first + 1 >= lines.size()) {
        verdict.Diagnostics.append({lines[first], QString(), -1});
        return verdict;
    }
    for (int i = first + 1; i < lines.size(); ++i) {
        const QString &line = lines[i];
        const int at = line.indexOf(QLatin1String("line"));
        if (at < 0)
            continue;
        const QString rest = line.mid(at + 5);
        const int colon = rest.indexOf(QLatin1Char(':'));
        verdict.Diagnostics.append({(colon >= 0 ? rest.mid(colon + 1) : QString()).trimmed(),
                                    line.left(at).trimmed(), NumericInt(rest.left(colon + 1)) - 1});
    }
    verdict.Success = verdict.Diagnostics.isEmpty();
    return verdict;
}

} // namespace

BuildVerdict ReadBuildResult(const QString &text, int assemblerChoice) {
    if (assemblerChoice < AssemblerQorv || assemblerChoice > AssemblerTasm)
        return {true, {}, {}};
    const QStringList lines = Lines(text);
    if (assemblerChoice == AssemblerDasm)
        return ReadDasm(lines);
    if (lines.isEmpty())
        return {false, {}, QStringLiteral("Input past end of file")};
    return assemblerChoice == AssemblerQorv ? ReadQorv(lines) : ReadTasm(lines);
}

BuildDiagnostic FirstDiagnostic(const BuildVerdict &verdict, const QString &builtFileName) {
    if (!verdict.Diagnostics.isEmpty())
        return verdict.Diagnostics.first();
    return {QString(), builtFileName, -1};
}
