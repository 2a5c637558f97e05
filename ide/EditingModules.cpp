/*
 * Fills the startup hooks: two lambdas adapt language registration and stored colours by dropping
 * unused arguments, AutoCode is hooked directly, and shortcuts register their own.
 */
#include "EditingModules.h"

#include "AssemblerLanguage.h"
#include "AutoCode.h"
#include "ColorScheme.h"
#include "Shortcuts.h"
#include "frmEdit.h"

void AddEditingModules(StartupModules &modules) {
    modules.RegisterAssemblerLanguage = [](frmEdit &, EditorControl &first, int choice) {
        RegisterAssemblerLanguage(first, choice);
    };
    modules.ApplyStoredColors = [](frmEdit &window, EditorControl &first) {
        ApplyStoredColors(window.Settings(), first);
    };
    modules.LoadAutoCode = &LoadAutoCode;
    AddShortcuts(modules);
}
