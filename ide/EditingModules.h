#pragma once
// The editing tools the main window starts with: the assembler language, the stored colours,
// AutoCode snippets and keyboard shortcuts.

struct StartupModules;

void AddEditingModules(StartupModules &modules);
