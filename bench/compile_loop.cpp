// The build loop's cost: the time from the Compile command to the result in the status bar, beside
// the time of qorv alone on the same file, for a 1,000-line and a 20,000-line document. Runs the
// editor offscreen with its settings in a temporary folder; qorv sits beside this program.
//
//   compile_loop [runs]      (default 20 runs per size; the median and the fastest are shown)

#include "DocumentManager.h"
#include "frmEdit.h"
#include "platform/EditorControl.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Answers every dialog without showing one, so the offscreen editor never waits. No message is
// expected during a build, so any message is reported on stderr.
class SilentPrompts : public Prompts {
public:
    void Message(Icon, const QString &title, const QString &text) override {
        std::fprintf(stderr, "unexpected message: %s: %s\n", qPrintable(title), qPrintable(text));
    }
    Answer Question(const QString &, const QString &, Buttons, Answer) override { return Answer::No; }
    QString InputBox(const QString &, const QString &, const QString &) override { return {}; }
    QString OpenFileName(const QString &, const QString &, const QString &) override { return {}; }
    bool ChooseFont(QFont &) override { return false; }
    bool ChooseColor(QColor &) override { return false; }
};

// A program that assembles cleanly: loops of loads, stores and branches, about two bytes a line.
QByteArray Source(int lines) {
    QByteArray text = "        org $1000\n";
    for (int i = 1; i < lines; ++i) {
        switch (i % 5) {
        // The number is lowercase hex without padding, so i = 10 gives "$a" and i = 255 gives
        // "$ff".
        case 0: text += "        ldx #$" + QByteArray::number(i % 256, 16) + "\n"; break;
        case 1: text += "l" + QByteArray::number(i) + "     lda $20,x        ; load\n"; break;
        case 2: text += "        sta $0400,x\n"; break;
        case 3: text += "        dex\n"; break;
        default: text += "        bne l" + QByteArray::number(i - 3) + "\n"; break;
        }
    }
    return text;
}

struct Times {
    double Median;
    double Fastest;
};

// Takes a copy and sorts it. With an even count the upper middle is used, so 20 runs give index
// 10. runs is at least 1, so no vector here is empty.
Times Summary(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front()};
}

} // namespace

int main(int argc, char *argv[]) {
    // Both variables are set before QApplication exists, and an existing platform choice is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
    QApplication app(argc, argv);
    // A non-numeric argument reads as 0 and becomes 1.
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 20;
    const QString qorv = frmEdit::ProgramFolder() + QStringLiteral("qorv");

    SilentPrompts prompts;
    SettingsStore store(std::make_unique<QSettings>(dir.filePath(QStringLiteral("a.ini")), QSettings::IniFormat),
                        std::make_unique<QSettings>(dir.filePath(QStringLiteral("w.ini")), QSettings::IniFormat));
    frmEdit window(store, prompts, StartupModules{}, QString());
    window.show();
    QLabel *message = window.findChild<QLabel *>(QStringLiteral("panelMessage"));

    std::printf("%-8s %-26s %-26s %-12s %s\n", "lines", "Compile to status (ms)", "qorv alone (ms)", "added (ms)",
                "of it, the save (ms)");
    for (const int lines : {1000, 20000}) {
        const QString path = dir.filePath(QStringLiteral("prog%1.asm").arg(lines));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(Source(lines)) < 0)
            return 1;
        file.close();
        window.Documents().NewDocument(true);
        window.LoadFile(path);

        std::vector<double> build;
        std::vector<double> alone;
        std::vector<double> save;
        for (int run = 0; run < runs; ++run) {
            // Clearing the label keeps a previous run's "Compile successful" from passing the
            // check.
            message->clear();
            QElapsedTimer clock;
            clock.start();
            window.CompileCurrent();
            build.push_back(clock.nsecsElapsed() / 1e6);
            // The check comes after the clock is read, so it is not timed.
            if (!message->text().startsWith(QLatin1String("Compile successful"))) {
                std::fprintf(stderr, "build failed: %s\n", qPrintable(message->text()));
                return 1;
            }

            clock.restart();
            // The save is timed on its own and shown in the last column as part of the build.
            window.SaveDocument(window.Documents().Current(), false);
            save.push_back(clock.nsecsElapsed() / 1e6);

            QProcess process;
            process.setWorkingDirectory(dir.path());
            // The assembler's output goes to a file and its errors are discarded, so neither
            // floods the console.
            process.setStandardOutputFile(dir.filePath(QStringLiteral("alone.txt")));
            process.setStandardErrorFile(QProcess::nullDevice());
            clock.restart();
            // The relative file name resolves against the working directory set above.
            process.start(qorv, {QFileInfo(path).fileName(), QStringLiteral("-i"), QStringLiteral("-n")});
            process.waitForFinished(-1);
            alone.push_back(clock.nsecsElapsed() / 1e6);
        }
        const Times b = Summary(build);
        const Times a = Summary(alone);
        const Times v = Summary(save);
        // The added column is the median difference, and %+ shows its sign.
        std::printf("%-8d median %7.1f fastest %6.1f  median %7.1f fastest %6.1f  %+11.1f  %.1f\n", lines, b.Median,
                    b.Fastest, a.Median, a.Fastest, b.Median - a.Median, v.Median);
    }
    return 0;
}
