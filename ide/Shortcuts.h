#pragma once
// Keyboard shortcuts from shortcut.ini: key combinations bound to command names, the key texts
// shown in menus and tool tips, and the commands a key runs.

#include <QString>
#include <QStringList>
#include <vector>

class frmEdit;
struct StartupModules;

// "SHIFT" 1, "CTRL" 2, "ALT" 4 (any case, blanks around ignored); any other word 0.
int ModifierBit(const QString &word);

struct KeyName {
    int Code;     // Windows virtual-key code; 0 for a name not known
    QString Text; // as shown in menus
};
KeyName KeyCodeFromName(const QString &name);

struct KeyCombination {
    int KeyCode = 0;
    int Modifiers = 0; // 1 Shift, 2 Ctrl, 4 Alt
    QString KeyText;
};
// Modifier words each followed by "+", then one key name: "ctrl + f7". A specification that ends
// in "+" has no key.
KeyCombination ParseKeyCombination(const QString &specification);

class ShortcutTable {
public:
    struct Binding {
        KeyCombination Keys;
        QString Command; // as written in the file
    };

    // Replaces the bindings with those of the file; a missing file leaves none. Lines that are not
    // bindings are skipped.
    void Load(const QString &path);
    void LoadLines(const QStringList &lines);

    const std::vector<Binding> &Bindings() const { return m_bindings; }
    // The key texts of every binding of the command, run together without blanks; "" when none.
    QString ShortcutText(const QString &command) const;
    // The commands bound to exactly this key and these modifier bits, in file order.
    QStringList CommandsFor(int keyCode, int modifiers) const;

private:
    std::vector<Binding> m_bindings;
};

// Runs the command of that name (any case, blanks around ignored) on the window; an unknown name is
// shown in the window caption.
void RunCommand(frmEdit &window, const QString &command);

// LoadShortcuts, ShortcutText and the key dispatch, sharing one table. A key runs its bound
// commands after its own event has been handled, and still reaches the editor.
void AddShortcuts(StartupModules &modules);
