// File commands of the main window: open, load, save, close.

#include "frmEdit.h"

#include "CommentVersion.h"
#include "DocumentManager.h"
#include "Settings.h"
#include "modUtils.h"
#include "platform/EditorControl.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString TrimSpaces(const QString &text) {
    int first = 0;
    int last = static_cast<int>(text.size()) - 1;
    while (first <= last && text[first] == QLatin1Char(' '))
        ++first;
    while (last >= first && text[last] == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first + 1);
}

// Whether the file can be read at all; the reason when not.
bool Readable(const QString &path, QString *reason) {
    const QFileInfo info(path);
    if (info.isDir()) {
        *reason = QStringLiteral("%1 is a folder, not a file.").arg(path);
        return false;
    }
    if (!info.isFile()) {
        *reason = QStringLiteral("%1 is not a regular file.").arg(path);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *reason = QStringLiteral("Cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// A digest of the file's bytes; empty when it cannot be read.
QByteArray FileDigest(const QString &path) {
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

} // namespace

void frmEdit::OpenDocument() {
    // Next to the current document; from an untitled one, where the last file was opened from.
    const QString current = m_documents->TabPath(m_documents->Current());
    const QString folder = current.isEmpty() ? m_openFolder : QFileInfo(current).absolutePath();
    const QString name = m_prompts.OpenFileName(QStringLiteral("Open source file"),
                                                QStringLiteral("Assembler Files|*.asm;*.in|All Files|*.*"), folder);
    if (name.isEmpty())
        return;
    // A file that cannot be read opens nothing, not even an empty document.
    QString reason;
    if (!Readable(name, &reason)) {
        m_prompts.Message(Prompts::Icon::Warning, ProgramTitle(), reason);
        return;
    }
    m_documents->NewDocument(false);
    LoadFile(name);
    m_lastFile = QFileInfo(name).absoluteFilePath();
    m_openFolder = QFileInfo(name).absolutePath();
}

bool frmEdit::LoadFile(const QString &path) {
    const int current = m_documents->Current();
    // A folder is no file: like a missing one it loads nothing and is not reported.
    if (path.isEmpty() || !QFileInfo(path).isFile() || !m_documents->IsValid(current))
        return false;
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    EditorControl *editor = m_documents->Editor(current);
    QString error;
    if (!editor->LoadFromFile(fullPath, &error)) {
        m_prompts.Message(Prompts::Icon::Warning, ProgramTitle(), error);
        return false;
    }
    m_documents->SetModified(current, false);
    m_documents->SetTabFile(current, fullPath);
    ShowErrorMarks(); // a file the last build named gets its marks when opened
    m_documents->SetFileDigest(current, FileDigest(fullPath));
    m_documents->UpdateWindowCaption();

    const QString caret = m_settings.ReadSession(m_documents->TabName(current));
    const int colon = caret.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        const int line = NumericInt(caret.left(colon));
        const int column = NumericInt(caret.mid(colon + 1));
        if (line < editor->LineCount())
            editor->SetSelection({line, column, line, column}, true);
    }
    m_documents->LayoutTabs();
    Status(QStringLiteral("Opened ") + m_documents->TabPath(current));
    return true;
}

bool frmEdit::SaveDocument(int index, bool saveAs) {
    if (!m_documents->IsValid(index))
        return false;
    QString path = m_documents->TabPath(index);
    QString proposal = QStringLiteral("untitled.asm");
    if (saveAs) {
        proposal = path;
        path.clear();
    }
    // The overwrite question; answers whether the name may be used.
    bool asked = false;
    auto mayWrite = [this, &asked](const QString &name) {
        if (!QFileInfo::exists(name))
            return true;
        asked = true;
        return m_prompts.Question(ProgramTitle(), QStringLiteral("A file with this name already exists.\r\nOverwrite file?"),
                                  Prompts::Buttons::YesNo, Prompts::Answer::No) == Prompts::Answer::Yes;
    };
    if (path.isEmpty()) {
        QString answer =
            TrimSpaces(m_prompts.InputBox(QStringLiteral("Enter filename:"), QStringLiteral("Save"), proposal));
        if (!answer.isEmpty()) {
            answer = QDir::current().absoluteFilePath(answer);
            if (!mayWrite(answer))
                answer.clear();
        }
        path = answer;
    }
    EditorControl *editor = m_documents->Editor(index);
    const bool versioned = mnuFileVersioning->isChecked() && !path.isEmpty();
    if (versioned) {
        const int number = StampVersion(*editor);
        path = VersionedFileName(path, number);
        if (!mayWrite(path))
            path.clear();
    }
    if (path.isEmpty())
        return false;
    // The document's own file may have been written since it was loaded or saved here, by another
    // program or from another tab on the same file; overwriting that unasked would lose it. A file
    // gone since, or one that cannot be read, holds nothing to lose here.
    const QByteArray known = m_documents->FileDigest(index);
    const QByteArray onDisk = !asked && path == m_documents->TabPath(index) ? FileDigest(path) : QByteArray();
    if (!known.isEmpty() && !onDisk.isEmpty() && onDisk != known &&
        m_prompts.Question(ProgramTitle(),
                           QFileInfo(path).fileName() + QStringLiteral(" has been changed on disk.\r\nOverwrite file?"),
                           Prompts::Buttons::YesNo, Prompts::Answer::No) != Prompts::Answer::Yes)
        return false;
    QString error;
    if (!editor->SaveToFile(path, &error)) {
        // The document keeps its name and stays modified: nothing is lost.
        m_prompts.Message(Prompts::Icon::Warning, ProgramTitle(), error);
        return false;
    }
    // Remembered only once written: a declined or failed save would send the next start to a file
    // that holds other work, or none.
    if (versioned)
        m_lastFile = path;
    m_documents->SetTabFile(index, path);
    m_documents->SetFileDigest(index, FileDigest(path));
    m_documents->UpdateWindowCaption();
    m_documents->SetModified(index, false);
    Status(path + QStringLiteral(" saved."));
    return true;
}

bool frmEdit::CloseDocument() {
    const int current = m_documents->Current();
    if (current == -1)
        return false;
    // The build holds its document until it ends; the close follows then.
    if (PutOffUntilBuilt([this, current] {
            if (m_documents->IsValid(current)) {
                m_documents->SelectTab(current);
                CloseDocument();
            }
        }))
        return true;
    if (m_documents->IsModified(current)) {
        const QString name = m_documents->TabName(current);
        const Prompts::Answer answer = m_prompts.Question(QStringLiteral("Close"),
                                                          (name.isEmpty() ? QStringLiteral("This file") : name) +
                                                              QStringLiteral(" has been modified.\r\nSave changes?"),
                                                          Prompts::Buttons::YesNoCancel, Prompts::Answer::Yes);
        if (answer == Prompts::Answer::Cancel)
            return true;
        // A save that did not take place (name prompt cancelled, overwrite declined, write failed)
        // keeps the document open rather than losing its changes.
        if (answer == Prompts::Answer::Yes && !SaveDocument(current, false))
            return true;
    }
    m_documents->SetModified(current, false);
    const Range selection = m_documents->Editor(current)->GetSelection(true);
    m_settings.WriteSetting(m_documents->TabName(current),
                            QString::number(selection.StartLine) + QLatin1Char(':') +
                                QString::number(selection.StartColumn),
                            QLatin1String(SectionMain));
    m_documents->RemoveCurrentDocument();
    Status(m_documents->Current() != -1 ? QStringLiteral("Closed.") : QStringLiteral("No open files."));
    return false;
}
