// A marlinde run for the recovery tests, in a process of its own: it opens the file, makes an
// edit, waits until the recovery copy of it is on disk and says "copied". Then, with "crash", it
// waits to be killed; with "exit", it closes its window as a user would, discarding the edit.

#include "TestSupport.h"

#include "DocumentManager.h"
#include "Recovery.h"
#include "frmEdit.h"
#include "platform/EditorControl.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <cstdio>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString file = QString::fromLocal8Bit(argv[2]);
    const QString edit = QString::fromUtf8(argv[3]);
    ScriptedPrompts prompts;
    prompts.Answers = {Prompts::Answer::No}; // "Save changes?" at the exit
    const auto store = SettingsStore::OpenUserStore(QStringLiteral("marlinde"));
    frmEdit window(*store, prompts, StartupModules{}, file);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 2;

    // Text beyond ASCII cannot be typed through the test keyboard: it goes in as one edit.
    window.Documents().Editor(window.Documents().Current())->InsertText(edit, Position{});
    const QDir folder(window.Recoverer().Folder());
    while (folder.entryList({QStringLiteral("*.rec")}, QDir::Files).isEmpty())
        QTest::qWait(50);
    std::printf("copied\n");
    std::fflush(stdout);

    if (mode == QLatin1String("crash"))
        return app.exec(); // until killed
    window.close();
    return window.isVisible() ? 3 : 0;
}
