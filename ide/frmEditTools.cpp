// The generator commands, the Help menu, context help and the About box.

#include "frmEdit.h"

#include "DocumentManager.h"
#include "HelpTopics.h"
#include "TextFile.h"
#include "Settings.h"
#include "modCompiler.h"
#include "modUtils.h"
#include "platform/EditorControl.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

namespace {

constexpr int VersionMajor = 1;
constexpr int VersionMinor = 0;

// The current document's editor (null without one) and the lines a generator reads in it: those of
// a selection over several lines, without an end line the selection only touches at column 0;
// otherwise the caret's line.
EditorControl *GeneratorLines(DocumentManager &documents, int *first, int *last) {
    const int current = documents.Current();
    if (!documents.IsValid(current))
        return nullptr;
    EditorControl *editor = documents.Editor(current);
    const Range range = editor->GetSelection(true);
    *first = range.StartLine;
    *last = range.EndLine;
    if (range.EndLine > range.StartLine && range.EndColumn == 0)
        --*last;
    return editor;
}

// The parameter text of a line: blanks and one leading ";" taken off.
QString SineParameterText(const QString &line) {
    QString text = TrimBlanks(line);
    if (text.startsWith(QLatin1Char(';')))
        text = TrimBlanks(text.mid(1));
    return text;
}

} // namespace

// The Edit menu's generator items, the Help menu, and the browser that help addresses go to.
void frmEdit::CreateToolMenus() {
    m_helpOpener = OpenHelpAddress;

    mnuEditConvertToPetscii = MakeAction("mnuEditConvertToPetscii", QStringLiteral("C&onvert to PETSCII"));
    connect(mnuEditConvertToPetscii, &QAction::triggered, this, &frmEdit::ConvertSelectionToPetscii);
    mnuEditGenerateSine = MakeAction("mnuEditGenerateSine", QStringLiteral("&Generate sine"));
    connect(mnuEditGenerateSine, &QAction::triggered, this, &frmEdit::GenerateSineTables);
    mnuEdit->addActions({mnuEditConvertToPetscii, mnuEditGenerateSine});

    mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    const char *const captions[] = {"&Marlinde Help", "Q&orv Help", "6502 Opcodes Help", "&TED Registers Help",
                                    "&Keyboard Codes"};
    for (int i = 0; i < 5; ++i) {
        mnuHelpTopic[i] = MakeAction("mnuHelpTopic", QLatin1String(captions[i]));
        mnuHelpTopic[i]->setData(i);
        connect(mnuHelpTopic[i], &QAction::triggered, this, [this, i] { ShowHelpTopic(i); });
        mnuHelp->addAction(mnuHelpTopic[i]);
    }
    mnuHelp->addSeparator()->setObjectName(QStringLiteral("mnuHelp0"));
    mnuHelpAbout = MakeAction("mnuHelpAbout", QStringLiteral("&About"));
    connect(mnuHelpAbout, &QAction::triggered, this, &frmEdit::ShowAbout);
    mnuHelp->addAction(mnuHelpAbout);
}

void frmEdit::ConvertSelectionToPetscii() {
    int first, last;
    EditorControl *const editor = GeneratorLines(*m_documents, &first, &last);
    if (!editor)
        return;
    const int choice = AssemblerChoice();
    // From the bottom up, so that each data line lands below its own text line.
    for (int line = last; line >= first; --line)
        editor->InsertLine(line + 1, PetsciiDataLine(editor->GetLineText(line).mid(1), choice));
}

void frmEdit::GenerateSineTables() {
    int first, last;
    EditorControl *const editor = GeneratorLines(*m_documents, &first, &last);
    if (!editor)
        return;
    const int choice = AssemblerChoice();
    // Every parameter line is read before any table goes in, so no table is read as parameters;
    // in a selection over several lines, lines that are not parameter lines are passed over.
    struct Job {
        int Line;
        SineParameters Parameters;
    };
    QList<Job> jobs;
    for (int line = first; line <= last; ++line) {
        const QString text = SineParameterText(editor->GetLineText(line));
        if (!IsSineParameterLine(text))
            continue;
        Job job{line, {}};
        if (!ReadSineParameters(text, &job.Parameters)) {
            m_prompts.Message(Prompts::Icon::Warning, QStringLiteral("6"), QStringLiteral("Overflow"));
            return;
        }
        jobs.append(job);
    }
    if (jobs.isEmpty()) {
        m_prompts.Message(
            Prompts::Icon::Information, ProgramTitle(),
            QStringLiteral("The current editor line is ambiguous.\r\n\r\n"
                           "To generate a sine table, create a comment line like this: \r\n"
                           "; <wavelength>,<amplitude>,<amplitude shift>,<wave shift>,<repeat>\r\n\r\n"
                           "Only the first parameter is mandatory, the rest are optional.\r\n"
                           "Amplitude and shift can be any number, wavelength and shift must be integers.\r\n"
                           "Example: ; 256,27.5"));
        return;
    }
    QStringList tables;
    for (const Job &job : jobs) {
        QString table;
        if (!BuildSineTable(job.Parameters, choice, &table)) {
            m_prompts.Message(Prompts::Icon::Warning, QStringLiteral("6"), QStringLiteral("Overflow"));
            return;
        }
        tables.append(table);
    }
    // Bottom up, so that the earlier line numbers stay valid. Line by line through the editor, so
    // that the table takes the document's own line ends and also follows a last line.
    for (int j = static_cast<int>(jobs.size()) - 1; j >= 0; --j) {
        const QStringList lines = tables[j].split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        for (int k = 0; k < lines.size(); ++k)
            editor->InsertLine(jobs[j].Line + 1 + k, lines[k]);
    }
    Status(SineStatusText(jobs.first().Parameters));
}

void frmEdit::ShowHelpTopic(int index) {
    const QString path = ProgramFolder() + HelpTopicFile(index);
    if (QFileInfo(path).isFile())
        m_helpOpener(QUrl::fromLocalFile(path));
    else
        m_prompts.Message(Prompts::Icon::Warning, ProgramTitle(), QStringLiteral("Help file not found.\r\n") + path);
}

void frmEdit::ContextHelp() {
    const int current = m_documents->Current();
    if (!m_documents->IsValid(current))
        return;
    const EditorControl &editor = *m_documents->Editor(current);
    const Range range = editor.GetSelection(true);
    const QUrl address = ContextHelpUrl(ContextHelpWord(editor.GetLineText(range.StartLine), range.StartColumn),
                                        AssemblerChoice(), ProgramFolder());
    if (!address.isEmpty())
        m_helpOpener(address);
}

void frmEdit::ShowAbout() {
    const QString version = QString::number(VersionMajor) + QLatin1Char('.') + QString::number(VersionMinor);
    m_prompts.Message(Prompts::Icon::Information, QStringLiteral("About Marlinde"),
                      QStringLiteral("Marlinde - Version ") + version +
                          QStringLiteral("\r\n\r\n"
                                         "An editor for 6502 assembly programs for the Commodore 264 series "
                                         "(Plus/4, C16), with the qorv cross-assembler.\r\n\r\n"
                                         "Written by the qorv project.\r\n"
                                         "Help: the Help menu, or the pages in ") +
                          ProgramFolder() +
                          QStringLiteral("\r\n\r\n"
                                         "Editing by QScintilla (Riverbank Computing), windows by Qt."));
}
