/*
 * Keeps, for each document, the symbol values and source list read from the debug file of its last
 * build, and formats them for hover text. Remember fills a Build from the file DebugFileFor names,
 * HoverText reads it on first use and otherwise falls back to any build that listed the document
 * as a source, and ValueText formats the number.
 */
#include "SymbolValues.h"

#include "DebugFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// "Main.ASM" gives main.dbg in the same folder; a name whose only dot is its first character, like
// ".asm", keeps it whole and becomes ".asm.dbg".
QString DebugFileFor(const QString &documentPath) {
    const QFileInfo info(documentPath);
    QString name = info.fileName().toLower();
    const int dot = static_cast<int>(name.lastIndexOf(QLatin1Char('.')));
    if (dot > 0)
        name.truncate(dot);
    return info.absoluteDir().filePath(name + QStringLiteral(".dbg"));
}

QString ValueText(int32_t value) {
    // From -32768 to 65535 the low 16 bits are shown: 49152 gives "$c000 (49152)" and -1 gives
    // "$ffff (-1)"; other values show all 32 bits, 70000 giving "$00011170 (70000)".
    const bool narrow = value >= -32768 && value <= 65535;
    const QString hex = narrow ? QStringLiteral("%1").arg(value & 0xFFFF, 4, 16, QLatin1Char('0'))
                               : QStringLiteral("%1").arg(static_cast<uint32_t>(value), 8, 16, QLatin1Char('0'));
    return QLatin1Char('$') + hex + QStringLiteral(" (") + QString::number(value) + QLatin1Char(')');
}

bool SymbolValues::Remember(const QString &documentPath) {
    if (documentPath.isEmpty())
        return false;
    qorvdebug::DebugInfo info;
    std::string error;
    // Failing returns before m_builds is touched, so an earlier build's entry stays.
    if (!qorvdebug::ReadDebugFile(QFile::encodeName(DebugFileFor(documentPath)).toStdString(), info, error))
        return false;
    Build build;
    for (const qorvdebug::Symbol &symbol : info.Symbols)
        build.Values.insert(QString::fromStdString(symbol.Name), symbol.Value);
    // The names are as the assembler opened them, relative to the document's folder.
    const QDir folder = QFileInfo(documentPath).absoluteDir();
    for (const std::string &file : info.Files)
        build.Files << QDir::cleanPath(folder.absoluteFilePath(QFile::decodeName(file.c_str())));
    // On success the document's whole entry is replaced, values and sources together.
    m_builds.insert(QFileInfo(documentPath).absoluteFilePath(), build);
    return true;
}

QString SymbolValues::HoverText(const QString &documentPath, const QString &name) {
    if (documentPath.isEmpty() || name.isEmpty())
        return QString();
    const QString path = QFileInfo(documentPath).absoluteFilePath();
    // The debug file is read only when nothing is known yet; if that read fails it is tried again
    // at the next hover.
    if (!m_builds.contains(path))
        Remember(path);
    const Build *build = m_builds.contains(path) ? &m_builds[path] : nullptr;
    // Otherwise any build that read this file answers; when several did, which one is found
    // depends on the hash's order.
    for (auto it = m_builds.cbegin(); !build && it != m_builds.cend(); ++it)
        if (it->Files.contains(QDir::cleanPath(path)))
            build = &it.value();
    if (!build || !build->Values.contains(name))
        return QString();
    return name + QStringLiteral(" = ") + ValueText(build->Values.value(name));
}
