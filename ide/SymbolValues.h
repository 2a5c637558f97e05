#pragma once
// The values of a document's names as its last successful build left them in qorv's debug file,
// for the text shown when the mouse rests on a name.

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>

// The debug file qorv -g writes for a source: beside it, the file name in lower case with ".dbg"
// in place of its last extension.
QString DebugFileFor(const QString &documentPath);

// "$c000 (49152)": four hexadecimal digits for what fits 16 bits, as the symbol listing shows it.
QString ValueText(int32_t value);

class SymbolValues {
public:
    // Reads the symbols of a finished build of the document. A debug file that is missing or
    // incomplete (the build failed) leaves what an earlier build gave.
    bool Remember(const QString &documentPath);

    // "name = $c000 (49152)" from the build of the document, or of a build that read it as an
    // include file; "" when no build is known or the name is not among its symbols.
    QString HoverText(const QString &documentPath, const QString &name);

private:
    struct Build {
        QHash<QString, int32_t> Values;
        QStringList Files; // absolute paths of the sources it read
    };
    QHash<QString, Build> m_builds; // by document path
};
