// Start-up: creates the main window and shows it, or reports that the editor component is missing.

#include "EditingModules.h"
#include "frmEdit.h"
#include "platform/EditorControl.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QFileInfo>

namespace {

const QString ComponentSite = QStringLiteral("https://www.riverbankcomputing.com/software/qscintilla/");
const QString MaintainerAddress = QStringLiteral("the Marlinde maintainers");

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    // The prompts and the settings store are created outside the try block, so they are still
    // alive in the handler, which uses the prompts to report the failure.
    DialogPrompts prompts;
    const auto store =
        SettingsStore::OpenUserStore(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    try {
        StartupModules modules;
        AddEditingModules(modules);
        // The window receives the first command-line argument, or an empty string when there is
        // none.
        frmEdit window(*store, prompts, std::move(modules), QCoreApplication::arguments().value(1));
        window.show();
        return app.exec();
    } catch (const EditorUnavailable &) {
        prompts.Message(Prompts::Icon::Warning, QStringLiteral("Error - Missing Component"),
                        QStringLiteral("You do not have the CodeMax V2.0 component installed.\r\n"
                                       "This component is needed to run this software.\r\n\r\n"
                                       "It can be downloaded from ") +
                            ComponentSite + QStringLiteral(",\r\nor write to ") + MaintainerAddress);
        return 1;
    }
}
