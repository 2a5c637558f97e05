#pragma once
// Crash recovery: a copy of every modified document is kept in a folder of the user's
// configuration, written a moment after each change by a thread of its own so typing never waits
// on the disk. A saved or closed document's copy goes at once; a clean end removes them all. Copies
// left by a run that did not end cleanly are offered back at the next start.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class DocumentManager;
class EditorControl;
class QLockFile;
class QThread;
class QTimer;
class frmEdit;

struct RecoveredCopy {
    QString CopyFile; // the copy in the recovery folder
    QString Path;     // the document's file; "" for an untitled document
    QDateTime Time;   // when the copy was made
    QByteArray Text;
};

class Recovery : public QObject {
    Q_OBJECT
public:
    Recovery(DocumentManager &documents, const QString &folder, QObject *parent = nullptr);
    // A clean end: this run's copies go.
    ~Recovery() override;

    // "Marlinde/recovery" in the user's configuration folder.
    static QString DefaultFolder();
    QString Folder() const { return m_folder; }

    // How long after a change its copy is written.
    void SetDelay(int milliseconds);

    // Copies of runs that ended without cleaning up (their lock is free), oldest first.
    QList<RecoveredCopy> LeftCopies() const;
    // Removes copies once restored or declined.
    void Discard(const QList<RecoveredCopy> &copies) const;

    // Writes the copies due now and removes those no longer wanted, without waiting for the delay.
    void Synchronize();
    // Returns once the writing thread has done everything asked of it so far.
    void WaitForWrites();

private:
    struct Copy {
        QString File;
        bool Due = false;
    };

    void Changed(EditorControl *editor);
    void Cleaned();

    DocumentManager &m_documents;
    QString m_folder;
    QString m_session;
    std::unique_ptr<QLockFile> m_lock;
    QThread *m_thread;
    QObject *m_writer; // lives in m_thread
    QTimer *m_timer;
    QHash<EditorControl *, Copy> m_copies;
    int m_next = 0;
};

// At start-up: names the copies left by a run that did not end cleanly and asks whether to restore
// them. Yes opens each as a modified document over its file's tab (never writing the file), No
// discards them, Cancel keeps them for the next start.
void OfferLeftCopies(frmEdit &window, Recovery &recovery);
