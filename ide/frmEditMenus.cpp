// Edit and View commands of the main window: the editor's own commands, go to line, the font and
// the colour dialog.

#include "frmEdit.h"

#include "DocumentManager.h"
#include "Settings.h"
#include "frmColors.h"
#include "modUtils.h"
#include "platform/EditorControl.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"

#include <QAction>
#include <QFont>

namespace {

// Font sizes from the dialog are held to 6 through 20 points, so a 28-point choice is applied and
// stored as 20.
constexpr double SmallestFontSize = 6;
constexpr double LargestFontSize = 20;

// Boolean font settings are written as the words "True" and "False".
QString TruthText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

} // namespace

void frmEdit::CreateEditViewActions() {
    // The table holds the addresses of the action members, not their values, so it can be built
    // before the actions exist; the loop below reads each pointer after the assignments have
    // filled it.
    const std::pair<QAction **, int> commands[] = {
        {&mnuEditCut, CmdCut},       {&mnuEditCopy, CmdCopy},         {&mnuEditPaste, CmdPaste},
        {&mnuEditFind, CmdFind},     {&mnuEditFindNext, CmdFindNext}, {&mnuEditFindPrevious, CmdFindPrevious},
        {&mnuEditReplace, CmdReplace},
    };
    mnuEditCut = MakeAction("mnuEditCut", QStringLiteral("Cut"));
    mnuEditCopy = MakeAction("mnuEditCopy", QStringLiteral("Copy"));
    mnuEditPaste = MakeAction("mnuEditPaste", QStringLiteral("Paste"));
    mnuEditFind = MakeAction("mnuEditFind", QStringLiteral("&Find..."));
    mnuEditFindNext = MakeAction("mnuEditFindNext", QStringLiteral("Find &Next"));
    mnuEditFindPrevious = MakeAction("mnuEditFindPrevious", QStringLiteral("Find Pre&vious"));
    mnuEditReplace = MakeAction("mnuEditReplace", QStringLiteral("&Replace..."));
    for (const auto &[action, command] : commands)
        connect(*action, &QAction::triggered, this, [this, command = command] { EditCommand(command); });
    mnuSelectAll = MakeAction("mnuSelectAll", QStringLiteral("Select All"));
    connect(mnuSelectAll, &QAction::triggered, this, &frmEdit::EditSelectAll);

    mnuViewSelectColors = MakeAction("mnuViewSelectColors", QStringLiteral("Select &Colors..."));
    connect(mnuViewSelectColors, &QAction::triggered, this, &frmEdit::SelectColors);
    mnuViewSelectFont = MakeAction("mnuViewSelectFont", QStringLiteral("Select &Font..."));
    connect(mnuViewSelectFont, &QAction::triggered, this, &frmEdit::SelectFont);
}

// Without a valid current document the command is dropped without any message.
void frmEdit::EditCommand(int command) {
    if (m_documents->IsValid(m_documents->Current()))
        m_documents->Editor(m_documents->Current())->EditorCommand(command);
}

void frmEdit::EditSelectAll() {
    if (!m_documents->IsValid(m_documents->Current()))
        return;
    EditorControl &editor = *m_documents->Editor(m_documents->Current());
    const int last = editor.LineCount() - 1;
    editor.SetSelection({0, 0, last, editor.GetLineLength(last)}, false);
}

void frmEdit::GotoLine() {
    if (!m_documents->IsValid(m_documents->Current()))
        return;
    const QString answer = m_prompts.InputBox(QStringLiteral("Line Number?"), QStringLiteral("Go to Line"), QString());
    // NumericInt reads the leading number of the reply, so "12abc" gives 12, "3.5" rounds to 4,
    // and an empty or cancelled reply gives 0.
    m_documents->Editor(m_documents->Current())->SelectLine(NumericInt(answer), true);
}

void frmEdit::SelectFont() {
    // The dialog is seeded from editor 0's font, on the assumption that every editor shares it.
    const EditorFont preset = m_documents->Editor(0)->Font();
    QFont font(preset.Name);
    font.setPointSizeF(preset.Size);
    font.setBold(preset.Bold);
    font.setItalic(preset.Italic);
    font.setStrikeOut(preset.Strikethrough);
    font.setUnderline(preset.Underline);
    // A cancelled dialog leaves every editor and the stored settings unchanged.
    if (!m_prompts.ChooseFont(font))
        return;

    // Every other field starts as a copy of the preset, so only the four fields taken from the
    // dialog can change.
    EditorFont chosen = preset;
    chosen.Bold = font.bold();
    chosen.Italic = font.italic();
    chosen.Name = font.family();
    chosen.Size = qBound(SmallestFontSize, font.pointSizeF(), LargestFontSize);
    // The dialog offers no effects: strikethrough and underline keep their values.
    for (int i = 0; i < m_documents->Count(); ++i)
        m_documents->Editor(i)->SetFont(chosen);

    // The stored values are read back from editor 0 rather than taken from chosen, so they record
    // what the editor actually applied.
    const EditorFont stored = m_documents->Editor(0)->Font();
    const std::pair<const OptionSetting &, QString> values[] = {
        {Setting::FontBold, TruthText(stored.Bold)},
        {Setting::FontItalic, TruthText(stored.Italic)},
        {Setting::FontName, stored.Name},
        {Setting::FontSize, QString::number(stored.Size)},
        {Setting::FontStrikethrough, TruthText(stored.Strikethrough)},
        {Setting::FontUnderline, TruthText(stored.Underline)},
    };
    // Each font value goes under its own key in the options section.
    for (const auto &[setting, value] : values)
        m_settings.WriteSetting(QLatin1String(setting.Key), value, QLatin1String(SectionOptions));
}

void frmEdit::SelectColors() {
    frmColors dialog(*this);
    // The colour dialog is modal, and Activate runs after it closes whether it was accepted or
    // cancelled.
    dialog.exec();
    Activate();
}
