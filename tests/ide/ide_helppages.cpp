// The help pages in the program folder: every address context help can make for the shipped word
// lists lands on an anchor that exists, and every link between the pages resolves.

#include "AssemblerLanguage.h"
#include "HelpTopics.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

const QString Folder = QStringLiteral(PROGRAM_FOLDER "/");

QString Page(const QString &file) {
    QFile page(Folder + file);
    if (!page.open(QIODevice::ReadOnly))
        qFatal("help page %s is missing", qPrintable(file));
    return QString::fromUtf8(page.readAll());
}

QSet<QString> Anchors(const QString &text) {
    QSet<QString> ids;
    static const QRegularExpression id(QStringLiteral("\\bid=\"([^\"]*)\""));
    for (const auto &match : id.globalMatch(text))
        ids.insert(match.captured(1));
    return ids;
}

} // namespace

class HelpPagesTest : public QObject {
    Q_OBJECT
private slots:
    void everyContextHelpAnchorExists() {
        QStringList words;
        for (const QString &entry : DirectiveList().split(QLatin1Char('/'), Qt::SkipEmptyParts))
            words << entry.split(QLatin1Char(' ')); // context help stops a word at a blank: END STRUCT is two words
        words << MnemonicList().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (int address = 0xFF00; address <= 0xFF3F; ++address)
            words << QStringLiteral("$%1").arg(address, 4, 16).toUpper();
        QCOMPARE(words.size(), 33 + 56 + 64);

        QHash<QString, QSet<QString>> anchors;
        int opcodes = 0, directives = 0;
        for (const QString &word : words)
            for (const QString &typed : {word.toUpper(), word.toLower()}) {
                const QUrl address = ContextHelpUrl(typed, 0, Folder);
                const QString file = address.fileName();
                if (!anchors.contains(file))
                    anchors.insert(file, Anchors(Page(file)));
                QVERIFY2(anchors[file].contains(address.fragment()),
                         qPrintable(QStringLiteral("%1 has no anchor %2").arg(file, address.fragment())));
                opcodes += file == QLatin1String("OPCODES.HTM");
                directives += file == QLatin1String("QORV.HTM");
            }
        // INC and NOP are inside the directive list's text and go to the assembler page.
        QCOMPARE(directives, 2 * (33 + 2));
        QCOMPARE(opcodes, 2 * (56 - 2));
        // The TED page also has the lower-case anchors.
        for (int address = 0xFF00; address <= 0xFF3F; ++address)
            QVERIFY(anchors[QStringLiteral("TEDREGS.HTM")].contains(QString::number(address, 16)));
    }

    void everyLinkResolves() {
        const QStringList pages = {"MARLINDE.HTM", "QORV.HTM", "OPCODES.HTM", "TEDREGS.HTM", "KEYS.HTM"};
        QHash<QString, QSet<QString>> anchors;
        for (const QString &page : pages)
            anchors.insert(page, Anchors(Page(page)));
        static const QRegularExpression link(QStringLiteral("href=\"([^\"#]*)(?:#([^\"]*))?\""));
        int links = 0;
        for (const QString &page : pages) {
            const QString text = Page(page);
            QVERIFY2(text.startsWith(QLatin1String("<!DOCTYPE html>")), qPrintable(page));
            QVERIFY2(text.trimmed().endsWith(QLatin1String("</html>")), qPrintable(page));
            for (const auto &match : link.globalMatch(text)) {
                const QString target = match.captured(1).isEmpty() ? page : match.captured(1);
                QVERIFY2(anchors.contains(target), qPrintable(page + QStringLiteral(" links to ") + target));
                if (!match.captured(2).isEmpty())
                    QVERIFY2(anchors[target].contains(match.captured(2)),
                             qPrintable(page + QStringLiteral(" links to a missing ") + match.captured(0)));
                ++links;
            }
            // Each page reaches the four others through the shared table of contents.
            for (const QString &other : pages)
                QVERIFY2(text.contains(QStringLiteral("href=\"%1\"").arg(other)), qPrintable(page + " " + other));
        }
        QVERIFY(links > 100);
    }
};

QTEST_GUILESS_MAIN(HelpPagesTest)
#include "ide_helppages.moc"
