#pragma once
// Every setting the shell reads, with its key and the default it is read with.

struct OptionSetting {
    const char *Key;
    const char *Default;
};

namespace Setting {
// Section "Options"
inline constexpr OptionSetting FontName{"FontName", "FixedSys"};
inline constexpr OptionSetting FontSize{"FontSize", "8"};
inline constexpr OptionSetting FontBold{"FontBold", "False"};
inline constexpr OptionSetting FontItalic{"FontItalic", "False"};
inline constexpr OptionSetting FontStrikethrough{"FontStrikethrough", "False"};
inline constexpr OptionSetting FontUnderline{"FontUnderline", "False"};
inline constexpr OptionSetting AssemblerType{"AssemblerType", ""};
inline constexpr OptionSetting EmulatorType{"EmulatorType", ""};
// Followed by the emulator choice; when present, names the program that choice starts.
inline constexpr const char *EmulatorProgram = "EmulatorProgram";
// EmulatorIsVice0 to 4: "1" when that choice's program, its name starting with "x", is a VICE emulator.
inline constexpr const char *EmulatorIsVice = "EmulatorIsVice";
inline constexpr OptionSetting Versioning{"Versioning", "0"};   // on only for "1"
inline constexpr OptionSetting MenuBar{"MenuBar", "1"};         // off only for "0"
inline constexpr OptionSetting ToolBar{"ToolBar", "1"};         // off only for "0"
inline constexpr OptionSetting ToolBarText{"ToolBarText", "0"}; // on only for "1"
inline constexpr OptionSetting StatusBar{"StatusBar", "0"};     // on only for "1"

// Section "Main"; besides it, every closed file's name keys its caret position.
inline constexpr const char *LastFile = "LastFile";
} // namespace Setting

inline constexpr const char *SectionOptions = "Options";
inline constexpr const char *SectionMain = "Main";
