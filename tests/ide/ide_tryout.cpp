// Faults found by using the editor as its users do, each kept from coming back.

#include "TestSupport.h"

#include "platform/Prompts.h"
#include "platform/SettingsStore.h"

#include <QCheckBox>
#include <QFile>
#include <QSettings>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>

class TryoutTest : public QObject {
    Q_OBJECT

private slots:
    // Opening the font dialog and pressing OK must not change the font: the dialog starts on the
    // font's own style, not on the first style its face lists (which may be italic).
    void FontDialogStartsOnTheFontsStyle() {
        QFont probe(QStringLiteral("FixedSys"));
        probe.setStyleHint(QFont::TypeWriter);
        const QString installed = QFontInfo(probe).family();
        QVERIFY(QFontDatabase::families().contains(installed));

        const struct {
            QString Face;
            bool Bold;
            bool Italic;
        } cases[] = {
            {QStringLiteral("FixedSys"), false, false}, // the stored default, not installed
            {installed, false, false},
            {installed, true, false},
            {installed, false, true},
            {installed, true, true},
        };
        for (const auto &c : cases) {
            QFont font(c.Face);
            font.setPointSize(8);
            font.setBold(c.Bold);
            font.setItalic(c.Italic);
            QFontDialog dialog;
            PrepareFontDialog(dialog, font);
            const QFont shown = dialog.currentFont();
            const QString label = c.Face + QStringLiteral(" bold %1 italic %2").arg(c.Bold).arg(c.Italic);
            QVERIFY2(shown.italic() == c.Italic, qPrintable(label + QStringLiteral(": shown as ") + shown.toString()));
            QVERIFY2(shown.bold() == c.Bold, qPrintable(label + QStringLiteral(": shown as ") + shown.toString()));
            QCOMPARE(shown.pointSize(), 8);
            QCOMPARE(shown.family(), installed);
        }
    }

    // Strikethrough and underline keep their values through the dialog, so it offers no boxes for
    // them that would silently do nothing.
    void FontDialogOffersNoEffects() {
        QFontDialog dialog;
        PrepareFontDialog(dialog, QFont(QStringLiteral("FixedSys")));
        const QList<QCheckBox *> boxes = dialog.findChildren<QCheckBox *>();
        QVERIFY(!boxes.isEmpty());
        for (const QCheckBox *box : boxes)
            QVERIFY2(!box->isVisibleTo(&dialog), qPrintable(box->text()));
        QVERIFY(dialog.testOption(QFontDialog::MonospacedFonts));
    }
    // The README has users name an emulator in the settings file; one named while the editor
    // runs is used at the next Compile and Run, and the editor's own writes keep it.
    void SettingsEditedWhileRunningAreRead() {
        QTemporaryDir folder;
        const QString options = folder.filePath(QStringLiteral("Marlinde.ini"));
        const QString placement = folder.filePath(QStringLiteral("marlinde.ini"));
        SettingsStore store(std::make_unique<QSettings>(options, QSettings::IniFormat),
                            std::make_unique<QSettings>(placement, QSettings::IniFormat));
        store.WriteSetting(QStringLiteral("EmulatorType"), QStringLiteral("0"), QStringLiteral("Options"));
        store.WriteWindowSetting(QStringLiteral("frmEdit_state"), QStringLiteral("2"));
        QCOMPARE(store.ReadOption(QStringLiteral("EmulatorProgram0"), QString()), QString());
        QCOMPARE(store.ReadWindowSetting(QStringLiteral("frmEdit_top"), QStringLiteral("-")), QStringLiteral("-"));

        auto append = [](const QString &path, const char *line) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::Append | QIODevice::Text));
            file.write(line);
        };
        append(options, "EmulatorProgram0=xplus4\n");
        append(placement, "frmEdit_top=120\n");
        QCOMPARE(store.ReadOption(QStringLiteral("EmulatorProgram0"), QString()), QStringLiteral("xplus4"));
        QCOMPARE(store.ReadWindowSetting(QStringLiteral("frmEdit_top"), QStringLiteral("-")), QStringLiteral("120"));

        store.WriteSetting(QStringLiteral("EmulatorType"), QStringLiteral("3"), QStringLiteral("Options"));
        QSettings reread(options, QSettings::IniFormat);
        QCOMPARE(reread.value(QStringLiteral("Options/EmulatorProgram0")).toString(), QStringLiteral("xplus4"));
        QCOMPARE(reread.value(QStringLiteral("Options/EmulatorType")).toString(), QStringLiteral("3"));
    }
};

IDE_TEST_MAIN(TryoutTest)
#include "ide_tryout.moc"
