/*
 * Holds the table of colour rows and converts between QColor and the stored number, which has red
 * in the low byte. ApplyStoredColors reads each row's setting in table order and skips rows with
 * nothing stored. It turns a negative value into the palette colour, or navy for keywords, before
 * handing it to the editor.
 */
#include "ColorScheme.h"

#include "modUtils.h"
#include "platform/EditorControl.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QPalette>
#include <iterator>

namespace {

// In this byte order, 0x800000 is blue 0x80 with no red or green.
constexpr int Navy = 0x800000;
constexpr int System = -1;

} // namespace

// A row whose default is System takes the palette colour of its kind when Default is pressed.
const ColorSlot ColorSlots[15] = {
    // key, colour class, row caption, example word, Default button's colour, offered
    {"ClrBookmark", ClrClassBookmark, "Bookmarks", "Bookmark", System, false},
    {"ClrBookmarkBk", ClrClassBookmarkBk, "Bookmarks background", "Bookmark", System, false},
    {"ClrComment", ClrClassComment, "Comments", "Comment", 0x008000, true},
    {"ClrCommentBk", ClrClassCommentBk, "Comments background", "Comment", System, true},
    {"ClrKeyword", ClrClassKeyword, "Keywords", "Keyword", Navy, true},
    {"ClrKeywordBk", ClrClassKeywordBk, "Keywords background", "Keyword", System, true},
    {"ClrNumber", ClrClassNumber, "Numbers", "Number", 0x000000, true},
    {"ClrNumberBk", ClrClassNumberBk, "Numbers background", "Number", System, true},
    {"ClrOperator", ClrClassOperator, "Operators", "Operator", 0x0000FF, true},
    {"ClrOperatorBk", ClrClassOperatorBk, "Operators background", "Operator", System, true},
    {"ClrString", ClrClassString, "Strings", "String", 0x800080, true},
    {"ClrStringBk", ClrClassStringBk, "Strings background", "String", System, true},
    {"ClrText", ClrClassText, "Texts", "Text", 0x000000, true},
    {"ClrTextBk", ClrClassTextBk, "Texts background", "Text", System, true},
    {"ClrWindow", ClrClassWindow, "Windows background", nullptr, System, false},
};

// Each colour class needs one row here; a row missing or added stops the build.
static_assert(std::size(ColorSlots) == std::size(AllColorClasses), "one row per colour class");

// Example: QColor(255, 128, 0) gives 0xFF | (0x80 << 8) = 0x0080FF.
int RgbFromColor(const QColor &color) { return color.red() | (color.green() << 8) | (color.blue() << 16); }

QColor ColorFromRgb(int rgb) { return QColor(rgb & 255, (rgb >> 8) & 255, (rgb >> 16) & 255); }

int SystemColor(const ColorSlot &slot) {
    // Background classes take the palette's Base role, the others its Text role.
    return RgbFromColor(QApplication::palette().color(IsBackground(slot.ColorClass) ? QPalette::Base : QPalette::Text));
}

qint64 StoredColor(const SettingsStore &settings, const ColorSlot &slot) {
    // An absent key reads back as ColorSentinel, which lies above NoColorAbove, so the apply loop
    // leaves that class alone.
    return RoundHalfEven(
        NumericValue(settings.ReadOption(QLatin1String(slot.Key), QString::number(ColorSentinel))));
}

void ApplyStoredColors(const SettingsStore &settings, EditorControl &editor) {
    for (const ColorSlot &slot : ColorSlots) {
        const qint64 stored = StoredColor(settings, slot);
        // A value above 0xFFFFFF is not a colour, so that class keeps whatever the editor already
        // has.
        if (stored > NoColorAbove)
            continue;
        int color = static_cast<int>(stored);
        // Any negative value, not only -1, takes the system colour.
        if (stored < 0)
            color = slot.ColorClass == ClrClassKeyword ? Navy : SystemColor(slot);
        editor.SetColor(slot.ColorClass, color);
    }
}
