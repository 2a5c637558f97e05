// Opening, scrolling and typing in a 100,000-line source with the assembler's colouring.
// Run: QT_QPA_PLATFORM=offscreen nice -n 19 build/bench/editor_large_file
// Targets: open and show at most 300 ms; one keystroke's restyling at the end at most 5 ms.

#include "AssemblerLanguage.h"
#include "platform/EditorControl.h"
#include "platform/SourceLexer.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Lines = 100000;

QByteArray LargeSource() {
    const char *const body[] = {
        "loop%d\tLDA table+%d,X\t; fetch the next byte\n",
        "\tSTA $0c00+%d,Y\n",
        "\tCMP #$%02x\n",
        "\tBNE loop%d\n",
        "\tdb \"TEXT %d\", 13, 0\t; a string\n",
        "value%d equ %%1010 << 2 | hi $1234\n",
    };
    QByteArray source;
    source.reserve(Lines * 28);
    for (int i = 0; i < Lines; ++i)
        source += QString::asprintf(body[i % 6], i % 256, i % 200).toLatin1();
    return source;
}

double Milliseconds(const QElapsedTimer &clock) { return clock.nsecsElapsed() / 1e6; }

struct Figures {
    std::vector<double> Samples;
    void Print(const char *what) {
        if (Samples.empty())
            return;
        std::sort(Samples.begin(), Samples.end());
        std::printf("%-46s median %9.4f ms   max %9.4f ms   (%zu runs)\n", what, Samples[Samples.size() / 2],
                    Samples.back(), Samples.size());
    }
};

// The key as the desktop delivers it to the focused editor.
void Type(QWidget *target, char c) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QLatin1Char(c)));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QLatin1Char(c)));
    QApplication::sendEvent(target, &release);
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.asm"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(LargeSource()) < 0)
            return 1;
    }
    std::printf("%d lines, %lld bytes\n", Lines, static_cast<long long>(QFile(path).size()));

    Figures open, end, key, restyle, whole, count;
    for (int run = 0; run < 7; ++run) {
        EditorControl editor;
        RegisterAssemblerLanguage(editor, 0);
        editor.resize(1200, 800);
        editor.show();
        QApplication::processEvents();
        auto *sci = editor.findChild<QsciScintilla *>();

        QElapsedTimer clock;
        clock.start();
        QString error;
        if (!editor.LoadFromFile(path, &error))
            return 1;
        editor.repaint(); // styles and draws what is shown
        open.Samples.push_back(Milliseconds(clock));

        clock.restart();
        const int last = editor.LineCount() - 1;
        editor.SetSelection({last, 0, last, 0}, true);
        editor.repaint();
        end.Samples.push_back(Milliseconds(clock));

        for (int i = 0; i < 40; ++i) {
            clock.restart();
            Type(sci, 'a' + i % 26);
            editor.repaint();
            key.Samples.push_back(Milliseconds(clock));
        }
        // The lexer's part alone: the last line, as the editor asks after a key there, and the whole
        // document, as scrolling to the end asks once.
        auto *lexer = static_cast<SourceLexer *>(sci->lexer());
        const long length = sci->SendScintilla(QsciScintilla::SCI_GETLENGTH);
        const auto lineStart = [sci](int line) {
            return static_cast<int>(sci->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
        };
        for (int i = 0; i < 40; ++i) {
            clock.restart();
            lexer->styleText(lineStart(last - 1 - i % 6), lineStart(last - i % 6) - 1);
            restyle.Samples.push_back(Milliseconds(clock));
        }
        clock.restart();
        lexer->styleText(0, static_cast<int>(length));
        whole.Samples.push_back(Milliseconds(clock));
        // The editing core's own share: counting the characters before the caret, which it does
        // on every edit and caret move.
        clock.restart();
        sci->SendScintilla(QsciScintilla::SCI_COUNTCHARACTERS, 0UL, length);
        count.Samples.push_back(Milliseconds(clock));
    }
    open.Print("open 100,000 lines and show the first page");
    end.Print("scroll to the end (styles every line once)");
    key.Print("keystroke on the last line, restyle + repaint");
    restyle.Print("lexer: restyle one line at the end");
    whole.Print("lexer: style every line");
    count.Print("core: count the characters before the end");
    return 0;
}
