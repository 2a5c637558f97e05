// Crash recovery: copies of modified documents follow the edits and go with a save or close; a run
// killed with SIGKILL leaves its copy, which the next start offers back byte for byte; a clean exit
// leaves nothing.

#include "TestSupport.h"

#include "DocumentManager.h"
#include "Recovery.h"
#include "frmEdit.h"
#include "platform/EditorControl.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

namespace {

// CR LF line ends and text beyond ASCII, which a copy must keep as they are.
const QByteArray Original = "; Version: 1\r\nstart lda #0\r\n sta $ff15 ; \xc3\xa9t\xc3\xa9\r\n";
const QByteArray Edit = "; ch\xc3\xa4nged ";

} // namespace

class RecoveryTest : public QObject, private WindowFixture {
    Q_OBJECT
private:
    QString RecoveryFolder() const { return Recovery::DefaultFolder(); }
    QStringList Left(const char *pattern) const {
        return QDir(RecoveryFolder()).entryList({QLatin1String(pattern)}, QDir::Files);
    }

    frmEdit &Start(const QString &file = QString()) {
        WindowFixture::Start(file);
        QTest::qWait(0); // the offer is made once the window shows
        return *m_window;
    }

    static bool WriteOriginal(const QString &file) {
        QFile out(file);
        return out.open(QIODevice::WriteOnly) && out.write(Original) == Original.size();
    }

    // Runs the child program to its "copied"; with "crash" it is then killed.
    int RunChild(const QString &mode, const QString &file) {
        QProcess child;
        child.setProgram(QStringLiteral(RECOVERY_CHILD));
        child.setArguments({mode, file, QString::fromUtf8(Edit)});
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(environment); // the same XDG_CONFIG_HOME as this test
        child.start();
        QByteArray said;
        QElapsedTimer waited;
        waited.start();
        while (!said.contains("copied\n") && child.state() != QProcess::NotRunning && waited.elapsed() < 30000) {
            child.waitForReadyRead(100);
            said += child.readAllStandardOutput();
        }
        if (!said.contains("copied\n"))
            qFatal("the child run made no copy (exit %d): %s", child.exitCode(), child.readAllStandardError().constData());
        if (mode == QLatin1String("crash")) {
            child.kill(); // SIGKILL: nothing of the child's own runs after it
            child.waitForFinished();
            return -1;
        }
        child.waitForFinished(30000);
        return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -2;
    }

private slots:
    void init() {
        NewFolder(true);
        QDir(RecoveryFolder()).removeRecursively();
    }

    void cleanup() {
        QCOMPARE(m_prompts.Unscripted, 0);
        CloseAll();
    }

    void copiesFollowEditsAndGoWithSaveAndClose() {
        QFile(Path(QStringLiteral("a.asm"))).open(QIODevice::WriteOnly);
        Start(Path(QStringLiteral("a.asm")));
        Recovery &recovery = m_window->Recoverer();
        recovery.SetDelay(50);
        EditorControl &editor = *Docs().Editor(0);

        QTest::keyClicks(editor.focusProxy(), QStringLiteral("nop"));
        QTRY_COMPARE(Left("*.rec").size(), 1);
        recovery.WaitForWrites();
        m_window->SaveDocument(0, false);
        recovery.WaitForWrites();
        QCOMPARE(Left("*.rec"), QStringList());

        QTest::keyClicks(editor.focusProxy(), QStringLiteral("x"));
        QTRY_COMPARE(Left("*.rec").size(), 1);
        recovery.WaitForWrites();
        m_prompts.Answers = {Prompts::Answer::No};
        QVERIFY(!m_window->CloseDocument());
        recovery.WaitForWrites();
        QCOMPARE(Left("*.rec"), QStringList());
        // Nothing of this live run is offered to a window started beside it.
        QCOMPARE(recovery.LeftCopies().size(), 0);
    }

    void aKilledRunsEditIsOfferedBackByteForByte() {
        const QString file = Path(QStringLiteral("game.asm"));
        QVERIFY(WriteOriginal(file));
        RunChild(QStringLiteral("crash"), file);
        QCOMPARE(Left("*.rec").size(), 1);

        m_prompts.Answers = {Prompts::Answer::Yes};
        Start();
        QCOMPARE(m_prompts.Log.size(), 1);
        QCOMPARE(m_prompts.Log[0].Title, QStringLiteral("Recover unsaved changes"));
        QVERIFY2(m_prompts.Log[0].Text.contains(QStringLiteral("    ") + file + QStringLiteral("   (")),
                 qPrintable(m_prompts.Log[0].Text));
        // Restored over the file's tab, as a modified document; the file itself is untouched.
        QCOMPARE(Docs().Count(), 1);
        QCOMPARE(Docs().TabPath(0), file);
        QCOMPARE(Docs().Editor(0)->Text().toUtf8(), Edit + Original);
        QVERIFY(Docs().IsModified(0));
        QCOMPARE(ReadAll(file), Original);
        QCOMPARE(m_window->Recoverer().LeftCopies().size(), 0);
        // Undo leads back to the file's text.
        Docs().Editor(0)->UndoLast();
        QCOMPARE(Docs().Editor(0)->Text().toUtf8(), Original);

        // The restored run ends cleanly: nothing is left for the next start.
        m_prompts.Answers = {Prompts::Answer::No};
        QVERIFY(!m_window->CloseDocument());
        m_window.reset();
        QCOMPARE(Left("*.rec"), QStringList());
        QCOMPARE(Left("*.lock"), QStringList());
    }

    void noDiscardsAndCancelKeeps() {
        const QString file = Path(QStringLiteral("game.asm"));
        QVERIFY(WriteOriginal(file));
        RunChild(QStringLiteral("crash"), file);

        m_prompts.Answers = {Prompts::Answer::Cancel};
        Start();
        QCOMPARE(Docs().TabPath(0), QString()); // nothing restored
        m_window.reset();
        QCOMPARE(Left("*.rec").size(), 1);

        m_prompts = ScriptedPrompts();
        m_prompts.Answers = {Prompts::Answer::No};
        Start();
        QCOMPARE(m_prompts.Log.size(), 1);
        QCOMPARE(Docs().TabPath(0), QString());
        QCOMPARE(Left("*.rec"), QStringList());
        QCOMPARE(ReadAll(file), Original);
    }

    void aCleanExitLeavesNothing() {
        const QString file = Path(QStringLiteral("game.asm"));
        QVERIFY(WriteOriginal(file));
        QCOMPARE(RunChild(QStringLiteral("exit"), file), 0);
        QCOMPARE(Left("*"), QStringList());
        Start();
        QCOMPARE(m_prompts.Log.size(), 0);
        QCOMPARE(ReadAll(file), Original);
    }
};

IDE_TEST_MAIN(RecoveryTest)
#include "ide_recovery.moc"
