/*
 * Keeps crash-recovery copies of modified documents in a folder. Each run takes a lock file named
 * by a fresh UUID and writes its copies as "<run>-<n>.rec" through a worker object on a
 * low-priority thread. A text change marks a copy due and starts a single-shot timer. Synchronize
 * runs on the timer or on any ModifiedSet: it removes copies of documents no longer modified and
 * writes the due ones. At start, copies of runs whose lock can be taken are offered; the
 * destructor removes this run's copies and frees its lock.
 */
#include "Recovery.h"

#include "DocumentManager.h"
#include "frmEdit.h"
#include "platform/Prompts.h"
#include "platform/EditorControl.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLockFile>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <algorithm>

namespace {

constexpr quint32 CopyMagic = 0x4D524543; // "MREC"
// Decode rejects any copy whose magic or version differs.
constexpr quint32 CopyVersion = 1;
const QString CopySuffix = QStringLiteral(".rec");
const QString LockSuffix = QStringLiteral(".lock");

// The stream version is fixed so a copy reads back in the same format it was written in.
QByteArray Encode(const QString &path, const QDateTime &time, const QByteArray &text) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << CopyMagic << CopyVersion << path << time << text;
    return bytes;
}

// False when the file cannot be opened, the header differs, or the stream fails, as on a truncated
// file. CopyFile records the source so Discard can remove it.
bool Decode(const QString &file, RecoveredCopy &copy) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QDataStream stream(&in);
    stream.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0, version = 0;
    stream >> magic >> version;
    if (magic != CopyMagic || version != CopyVersion)
        return false;
    stream >> copy.Path >> copy.Time >> copy.Text;
    copy.CopyFile = file;
    return stream.status() == QDataStream::Ok;
}

// A copy is named after the run that made it: "<run>-<n>.rec", beside the run's "<run>.lock".
QString RunOf(const QString &copyName) { return copyName.left(copyName.lastIndexOf(QLatin1Char('-'))); }

} // namespace

// m_writer has no parent so it can move to the thread; the thread's finished signal deletes it
// there.
Recovery::Recovery(DocumentManager &documents, const QString &folder, QObject *parent)
    : QObject(parent), m_documents(documents), m_folder(folder),
      m_session(QUuid::createUuid().toString(QUuid::WithoutBraces)), m_thread(new QThread(this)),
      m_writer(new QObject), m_timer(new QTimer(this)) {
    QDir().mkpath(m_folder);
    // Locks of runs that have ended: taking one removes it. Their copies are still offered.
    const QDir place(m_folder);
    for (const QString &name : place.entryList({QLatin1Char('*') + LockSuffix}, QDir::Files)) {
        QLockFile ended(place.filePath(name));
        ended.setStaleLockTime(0);
        // Taking the lock and unlocking it removes a lock file left by a process that is gone.
        if (ended.tryLock(0))
            ended.unlock();
    }
    m_lock = std::make_unique<QLockFile>(QDir(m_folder).filePath(m_session + LockSuffix));
    m_lock->setStaleLockTime(0); // only a dead process makes a lock stale, never its age
    // Other runs find this lock held for as long as this run lives, so they leave its copies
    // alone.
    m_lock->tryLock(0);
    m_writer->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_writer, &QObject::deleteLater);
    m_thread->start(QThread::LowPriority);

    // Single-shot: after firing, only the next change starts it again.
    m_timer->setSingleShot(true);
    m_timer->setInterval(2000);
    connect(m_timer, &QTimer::timeout, this, &Recovery::Synchronize);
    connect(&m_documents, &DocumentManager::TextChanged, this, &Recovery::Changed);
    connect(&m_documents, &DocumentManager::ModifiedSet, this, &Recovery::Cleaned);
}

Recovery::~Recovery() {
    // Removals already asked for must happen before the thread goes, or their copies would be
    // offered again at the next start.
    WaitForWrites();
    m_thread->quit();
    m_thread->wait();
    // The writer thread has stopped, so the remaining copies are removed directly here.
    for (const Copy &copy : std::as_const(m_copies))
        QFile::remove(copy.File);
    m_lock->unlock();
}

QString Recovery::DefaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Marlinde/recovery");
}

void Recovery::SetDelay(int milliseconds) { m_timer->setInterval(milliseconds); }

void Recovery::Changed(EditorControl *editor) {
    // An entry is made for any editor that changes, modified or not; Synchronize drops the
    // unmodified ones.
    m_copies[editor].Due = true;
    // At most one delay after the first change, also while typing goes on.
    if (!m_timer->isActive())
        m_timer->start();
}

void Recovery::Cleaned() {
    // A save or close: its copy goes now, not after the delay.
    Synchronize();
}

// The first pass erases every entry whose editor is not a modified document and queues its file's
// removal. The second pass writes the due copies. A file name is given once per editor from a
// rising counter, so later writes replace the same file. QSaveFile commits only a complete write,
// so a failed write leaves the previous copy. The writer runs tasks in order on one thread. With
// nothing open, wanted is empty and every copy goes.
void Recovery::Synchronize() {
    QSet<EditorControl *> wanted;
    if (m_documents.AnyOpen())
        for (int i = 0; i < m_documents.Count(); ++i)
            if (m_documents.IsModified(i))
                wanted.insert(m_documents.Editor(i));
    for (auto it = m_copies.begin(); it != m_copies.end();) {
        if (!wanted.contains(it.key())) {
            // A copy that was never written has nothing to remove.
            if (!it->File.isEmpty()) {
                const QString file = it->File;
                QMetaObject::invokeMethod(m_writer, [file] { QFile::remove(file); });
            }
            it = m_copies.erase(it);
        } else {
            ++it;
        }
    }
    for (int i = 0; i < m_documents.Count(); ++i) {
        EditorControl *editor = m_documents.Editor(i);
        if (!wanted.contains(editor) || !m_copies.contains(editor) || !m_copies[editor].Due)
            continue;
        Copy &copy = m_copies[editor];
        copy.Due = false;
        if (copy.File.isEmpty())
            copy.File = QDir(m_folder).filePath(m_session + QLatin1Char('-') + QString::number(++m_next) + CopySuffix);
        const QString file = copy.File;
        const QByteArray bytes = Encode(m_documents.TabPath(i), QDateTime::currentDateTime(), editor->Text().toUtf8());
        QMetaObject::invokeMethod(m_writer, [file, bytes] {
            QSaveFile out(file);
            if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size())
                out.commit();
        });
    }
}

// An empty task that blocks until the writer reaches it, so every write and removal queued before
// it has finished.
void Recovery::WaitForWrites() { QMetaObject::invokeMethod(m_writer, [] {}, Qt::BlockingQueuedConnection); }

// Skips this run's own copies. The lock test is cached per run, and copies of a run whose lock is
// still held are left out. Copies that fail to decode are skipped but kept on disk. The result is
// sorted oldest first.
QList<RecoveredCopy> Recovery::LeftCopies() const {
    QList<RecoveredCopy> copies;
    QHash<QString, bool> ended; // run -> its lock is free
    const QDir folder(m_folder);
    for (const QString &name : folder.entryList({QLatin1Char('*') + CopySuffix}, QDir::Files)) {
        const QString run = RunOf(name);
        if (run == m_session)
            continue;
        if (!ended.contains(run)) {
            QLockFile lock(folder.filePath(run + LockSuffix));
            lock.setStaleLockTime(0);
            const bool free = lock.tryLock(0);
            ended.insert(run, free);
            // Taking the lock only tested it; the run's copies stay until restored or discarded.
            if (free)
                lock.unlock();
        }
        RecoveredCopy copy;
        if (ended.value(run) && Decode(folder.filePath(name), copy))
            copies.append(copy);
    }
    std::sort(copies.begin(), copies.end(),
              [](const RecoveredCopy &a, const RecoveredCopy &b) { return a.Time < b.Time; });
    return copies;
}

void Recovery::Discard(const QList<RecoveredCopy> &copies) const {
    for (const RecoveredCopy &copy : copies)
        QFile::remove(copy.CopyFile);
}

namespace {

// An open tab is matched by exact path, without normalising. Otherwise the blank untitled document
// of a fresh start is reused. If the file cannot be loaded, the tab is still given the path.
void Restore(frmEdit &window, const RecoveredCopy &copy) {
    DocumentManager &documents = window.Documents();
    int index = -1;
    for (int i = 0; !copy.Path.isEmpty() && documents.AnyOpen() && i < documents.Count(); ++i)
        if (documents.TabPath(i) == copy.Path)
            index = i;
    if (index >= 0) {
        documents.SelectTab(index);
    } else {
        // The empty untitled document of a fresh start is used rather than left beside it.
        const int current = documents.Current();
        const bool blank = documents.IsValid(current) && documents.TabPath(current).isEmpty() &&
                           !documents.IsModified(current) && documents.Editor(current)->Text().isEmpty();
        if (!blank)
            documents.NewDocument(true);
        index = documents.Current();
        if (!copy.Path.isEmpty() && !(QFileInfo(copy.Path).isFile() && window.LoadFile(copy.Path))) {
            documents.SetTabFile(index, copy.Path); // the file is gone: saving writes it anew
            documents.UpdateWindowCaption();
        }
    }
    // An edit rather than a load: the document is modified, and undo leads back to the file.
    EditorControl *editor = documents.Editor(index);
    // The whole text, from 0,0 to the end of the last line, is selected so the replacement covers
    // everything.
    const int last = editor->LineCount() - 1;
    editor->SetSelection({0, 0, last, editor->GetLineLength(last)}, false);
    editor->SetSelectedText(QString::fromUtf8(copy.Text));
    // An empty range puts the caret at the start.
    editor->SetSelection({}, true);
}

} // namespace

void OfferLeftCopies(frmEdit &window, Recovery &recovery) {
    const QList<RecoveredCopy> copies = recovery.LeftCopies();
    if (copies.isEmpty())
        return;
    QString list;
    for (const RecoveredCopy &copy : copies)
        list += QStringLiteral("    ") + (copy.Path.isEmpty() ? QStringLiteral("(untitled)") : copy.Path) +
                QStringLiteral("   (") + copy.Time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QStringLiteral(")\r\n");
    const Prompts::Answer answer = window.Questions().Question(
        QStringLiteral("Recover unsaved changes"),
        QStringLiteral("Marlinde did not end normally. Changes that were not saved are kept for:\r\n") + list +
            QStringLiteral("\r\nRestore them? Yes opens each as a modified document, No discards the changes, "
                           "Cancel asks again at the next start."),
        Prompts::Buttons::YesNoCancel, Prompts::Answer::Yes);
    // Cancel leaves the files for the next start. Yes and No both discard them: Yes after
    // restoring, No without.
    if (answer == Prompts::Answer::Cancel)
        return;
    if (answer == Prompts::Answer::Yes) {
        for (const RecoveredCopy &copy : copies)
            Restore(window, copy);
        window.Status(QStringLiteral("Restored ") + QString::number(copies.size()) +
                      (copies.size() == 1 ? QStringLiteral(" document.") : QStringLiteral(" documents.")));
    }
    recovery.Discard(copies);
}
