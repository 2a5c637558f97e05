#pragma once
// The colour scheme: one stored colour per colour class of the editors, applied at start-up and
// chosen in frmColors. Colours are numbers with red in the low byte, then green, then blue.

#include <QColor>

class EditorControl;
class SettingsStore;

struct ColorSlot {
    const char *Key; // in section "Options"
    int ColorClass;
    const char *Caption;     // of the row label
    const char *ExampleText; // of the pair's example label; nullptr for the window row
    int DefaultColor;        // set by the Default button; -1: the system colour
    bool Shown;              // bookmark and window rows are kept but not offered
};

// In the order in which they are read, stored, applied and shown.
extern const ColorSlot ColorSlots[15];

// Any stored value above this means that no colour is stored.
constexpr int ColorSentinel = 22222222;
constexpr int NoColorAbove = 0xFFFFFF;

int RgbFromColor(const QColor &color);
QColor ColorFromRgb(int rgb);
// The system's window text colour for foreground rows, its window colour for the others.
int SystemColor(const ColorSlot &slot);
// The stored number of the row: ColorSentinel when absent, 0 for a text that is not a number.
qint64 StoredColor(const SettingsStore &settings, const ColorSlot &slot);

// Stored colours onto the editor; a stored -1 is the system colour (navy for keywords).
void ApplyStoredColors(const SettingsStore &settings, EditorControl &editor);
