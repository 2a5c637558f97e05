/*
 * Turns lines of key bindings into a table and lets keys run editor commands by name. Load reads
 * the lines, LoadLines splits each at '=', and ParseKeyCombination turns the left side into
 * modifier bits from ModifierBit and a key code from KeyCodeFromName. At a key press CommandsFor
 * picks the bindings that match exactly, and RunCommand looks each name up in the Commands table
 * and calls its action on the window. AddShortcuts wires one shared table into the start-up hooks,
 * so the table LoadShortcuts fills is the one ShortcutText and KeyDown read.
 */
#include "Shortcuts.h"

#include "DocumentManager.h"
#include "Navigation.h"
#include "TextFile.h"
#include "frmEdit.h"

#include <QTimer>
#include <memory>

namespace {

// Name is compared with the upper-cased key name, Code is what a binding stores and Text is what
// menus show; several names may share one code and text, as NUMPAD_MUL and NUMPAD_MULTIPLY do.
struct NamedKey {
    const char *Name;
    int Code;
    const char *Text;
};

// Names other than single characters and F1 to F99.
constexpr NamedKey NamedKeys[] = {
    {"SPACE", 32, "Space"},
    {"TAB", 9, "Tab"},
    {"ENTER", 13, "Enter"},
    {"ESC", 27, "Esc"},
    {"NUMPAD_0", 96, "Numpad 0"},
    {"NUMPAD_1", 97, "Numpad 1"},
    {"NUMPAD_2", 98, "Numpad 2"},
    {"NUMPAD_3", 99, "Numpad 3"},
    {"NUMPAD_4", 100, "Numpad 4"},
    {"NUMPAD_5", 101, "Numpad 5"},
    {"NUMPAD_6", 102, "Numpad 6"},
    {"NUMPAD_7", 103, "Numpad 7"},
    {"NUMPAD_8", 104, "Numpad 8"},
    {"NUMPAD_9", 105, "Numpad 9"},
    {"NUMPAD_MULTIPLY", 106, "Numpad *"},
    {"NUMPAD_MUL", 106, "Numpad *"},
    {"NUMPAD_ADD", 107, "Numpad +"},
    {"NUMPAD_ENTER", 108, "Numpad Enter"},
    {"NUMPAD_SUBTRACT", 109, "Numpad -"},
    {"NUMPAD_SUB", 109, "Numpad -"},
    {"NUMPAD_DECIMAL", 110, "Numpad ."},
    {"NUMPAD_DEC", 110, "Numpad ."},
    {"NUMPAD_DIVIDE", 111, "Numpad /"},
    {"NUMPAD_DIV", 111, "Numpad /"},
    {"UP", 38, "Up"},
    {"DOWN", 40, "Down"},
    {"LEFT", 37, "Left"},
    {"RIGHT", 39, "Right"},
    {"INSERT", 45, "Insert"},
    {"DELETE", 46, "Delete"},
    {"HOME", 36, "Home"},
    {"END", 35, "End"},
    {"PAGEDOWN", 34, "PageDown"},
    {"PAGEUP", 33, "PageUp"},
    {"BACKSPACE", 8, "Backspace"},
};

// Name must be lower case because RunCommand lower-cases the name it looks for; the actions are
// capture-free lambdas, which is what lets them convert to this plain function pointer.
struct Command {
    const char *Name; // lower case
    void (*Action)(frmEdit &);
};

// Searched front to back, so if two entries had one name only the first would run; a name not
// listed here reaches RunCommand's caption message.
const Command Commands[] = {
    {"addcomment", [](frmEdit &w) { w.CommentCurrent(); }},
    {"removecomment", [](frmEdit &w) { w.UncommentCurrent(); }},
    {"compilecurrent", [](frmEdit &w) { w.CompileCurrent(); }},
    {"compileruncurrent", [](frmEdit &w) { w.CompileRunCurrent(); }},
    {"compilerunfirst", [](frmEdit &w) { w.CompileRunFirst(); }},
    {"closecurrent", [](frmEdit &w) { w.CloseDocument(); }},
    {"newfile", [](frmEdit &w) { w.Documents().NewDocument(false); }},
    {"generatesinetable", [](frmEdit &w) { w.GenerateSineTables(); }},
    {"gotonexttab", [](frmEdit &w) { w.Documents().GotoNextTab(); }},
    {"gotoprevtab", [](frmEdit &w) { w.Documents().GotoPrevTab(); }},
    {"gotoline", [](frmEdit &w) { w.GotoLine(); }},
    {"help", [](frmEdit &w) { w.ContextHelp(); }},
    {"converttopetscii", [](frmEdit &w) { w.ConvertSelectionToPetscii(); }},
    {"exit", [](frmEdit &w) { w.close(); }},
    {"save", [](frmEdit &w) { w.SaveDocument(w.Documents().Current(), false); }},
    {"saveas", [](frmEdit &w) { w.SaveDocument(w.Documents().Current(), true); }},
    {"nexterror", [](frmEdit &w) { w.NextError(); }},
    {"preverror", [](frmEdit &w) { w.PreviousError(); }},
    {"gotodefinition", [](frmEdit &w) { w.Navigator().GoToDefinition(); }},
    {"goback", [](frmEdit &w) { w.Navigator().GoBack(); }},
};

} // namespace

int ModifierBit(const QString &word) {
    const QString name = TrimBlanks(word).toUpper();
    if (name == QLatin1String("SHIFT"))
        return 1;
    if (name == QLatin1String("CTRL"))
        return 2;
    if (name == QLatin1String("ALT"))
        return 4;
    return 0;
}

KeyName KeyCodeFromName(const QString &name) {
    const QString key = TrimBlanks(name).toUpper();
    // One character stands for itself, upper-cased: "a" gives code 65 and text "A".
    if (key.size() == 1)
        return {static_cast<int>(key[0].unicode()), key};
    // F with one or two digits: "f7" gives 111 + 7 = 118 and text "F7", and "F07" gives the same
    // because the digits are read as one number.
    if (key.size() <= 3 && key.size() >= 2 && key[0] == QLatin1Char('F') && key[1].isDigit() &&
        (key.size() == 2 || key[2].isDigit())) {
        const int n = key.mid(1).toInt();
        return {111 + n, QStringLiteral("F") + QString::number(n)};
    }
    // Then the named keys; anything else, such as "F100" or an unlisted word, falls through to
    // code 0 and no text.
    for (const NamedKey &named : NamedKeys)
        if (key == QLatin1String(named.Name))
            return {named.Code, QLatin1String(named.Text)};
    return {0, QString()};
}

KeyCombination ParseKeyCombination(const QString &specification) {
    KeyCombination result;
    QString rest = specification;
    while (!rest.isEmpty()) {
        // Each part before a '+' is a modifier word and the first part without one is the key,
        // which ends the parse: "ctrl + f7" gives Modifiers 2 from "ctrl " and code 118 from "
        // f7". A word that is not a modifier adds nothing, and "ctrl+" leaves KeyCode 0.
        const qsizetype plus = rest.indexOf(QLatin1Char('+'));
        if (plus < 0) {
            const KeyName key = KeyCodeFromName(rest);
            result.KeyCode = key.Code;
            result.KeyText = key.Text;
            break;
        }
        result.Modifiers |= ModifierBit(rest.left(plus));
        rest = rest.mid(plus + 1);
    }
    return result;
}

void ShortcutTable::Load(const QString &path) {
    QStringList lines;
    ReadTextLines(path, &lines);
    LoadLines(lines);
}

void ShortcutTable::LoadLines(const QStringList &lines) {
    m_bindings.clear();
    for (const QString &raw : lines) {
        // A ';' starts a remark running to the end of the line; with none, indexOf gives -1 and
        // left keeps the whole line. Splitting at the first '=' lets the command part hold '='
        // itself.
        const QString line = TrimBlanks(raw.left(raw.indexOf(QLatin1Char(';'))));
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString keys = TrimBlanks(line.left(equals));
        const QString command = TrimBlanks(line.mid(equals + 1));
        // Both sides must be non-empty; repeated key combinations are all kept, and such a key
        // then runs every command bound to it.
        if (!keys.isEmpty() && !command.isEmpty())
            m_bindings.push_back({ParseKeyCombination(keys), command});
    }
}

QString ShortcutTable::ShortcutText(const QString &command) const {
    QString text;
    for (const Binding &binding : m_bindings) {
        // Command names match in any case, while the table keeps the file's spelling.
        if (binding.Command.toUpper() != command.toUpper())
            continue;
        // Modifier texts always come out as Shift, Ctrl, Alt in that order, whatever order the
        // file used; two bindings of one command are joined with nothing between, as in
        // "Ctrl+F7F9".
        if (binding.Keys.Modifiers & 1)
            text += QLatin1String("Shift+");
        if (binding.Keys.Modifiers & 2)
            text += QLatin1String("Ctrl+");
        if (binding.Keys.Modifiers & 4)
            text += QLatin1String("Alt+");
        text += binding.Keys.KeyText;
    }
    // Blanks inside key texts go as well, so "Numpad 0" is shown as "Numpad0".
    text.remove(QLatin1Char(' '));
    return text;
}

QStringList ShortcutTable::CommandsFor(int keyCode, int modifiers) const {
    QStringList commands;
    for (const Binding &binding : m_bindings)
        if (binding.Keys.KeyCode != 0 && binding.Keys.KeyCode == keyCode && binding.Keys.Modifiers == modifiers)
            commands << binding.Command;
    return commands;
}

void RunCommand(frmEdit &window, const QString &command) {
    // The name is trimmed and lower-cased for the search, while the caption shows it as given.
    const QString name = TrimBlanks(command).toLower();
    for (const Command &known : Commands) {
        if (name == QLatin1String(known.Name)) {
            known.Action(window);
            return;
        }
    }
    window.setWindowTitle(QStringLiteral("Unknown command: '") + command + QLatin1Char('\''));
}

void AddShortcuts(StartupModules &modules) {
    auto table = std::make_shared<ShortcutTable>();
    // The three hooks capture the same shared table, which lives as long as any of them does.
    modules.LoadShortcuts = [table](frmEdit &, const QString &path) { table->Load(path); };
    modules.ShortcutText = [table](const QString &command) { return table->ShortcutText(command); };
    modules.KeyDown = [table](frmEdit &window, EditorControl &, int keyCode, int shift) {
        // The hook's shift argument is compared directly with the stored 1, 2, 4 modifier bits.
        const QStringList commands = table->CommandsFor(keyCode, shift);
        if (commands.isEmpty())
            return;
        // Not from inside the key handler: a command may close the very editor that has the key.
        QTimer::singleShot(0, &window, [&window, commands] {
            // The list is captured by value so it outlives the handler, and with the window as
            // context the queued call is dropped if the window is destroyed first; the commands
            // run in file order.
            for (const QString &command : commands)
                RunCommand(window, command);
        });
    };
}
