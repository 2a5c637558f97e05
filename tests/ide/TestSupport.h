#pragma once
// Shared by the editor tests: scripted answers to every question, and a main() that points the
// user's configuration folder at a temporary one before anything reads it.

#include "DocumentManager.h"
#include "frmEdit.h"
#include "platform/EditorControl.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QList>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

class ScriptedPrompts : public Prompts {
public:
    struct Asked {
        QString Kind; // "message", "question", "input", "open", "font", "color"
        QString Title;
        QString Text;
        Icon MessageIcon = Icon::Information;
        QString Folder = {}; // where an open dialog starts
    };

    QList<Asked> Log;
    QList<Answer> Answers;
    QStringList Inputs;
    QStringList Files;
    QList<QFont> Fonts;   // each answers one font dialog
    QList<QColor> Colors; // each answers one colour dialog
    QList<QFont> FontPresets;
    QList<QColor> ColorPresets;
    int Unscripted = 0; // questions that came without a scripted answer

    void Message(Icon icon, const QString &title, const QString &text) override {
        Log.append({QStringLiteral("message"), title, text, icon});
    }
    Answer Question(const QString &title, const QString &text, Buttons, Answer) override {
        Log.append({QStringLiteral("question"), title, text, Icon::Question});
        if (Answers.isEmpty()) {
            ++Unscripted;
            return Answer::Cancel;
        }
        return Answers.takeFirst();
    }
    QString InputBox(const QString &prompt, const QString &title, const QString &defaultText) override {
        Log.append({QStringLiteral("input"), title, prompt + QLatin1Char('|') + defaultText, Icon::Question});
        if (Inputs.isEmpty()) {
            ++Unscripted;
            return QString();
        }
        return Inputs.takeFirst();
    }
    QString OpenFileName(const QString &title, const QString &filter, const QString &folder) override {
        Log.append({QStringLiteral("open"), title, filter, Icon::Question, folder});
        if (Files.isEmpty()) {
            ++Unscripted;
            return QString();
        }
        return Files.takeFirst();
    }

    bool ChooseFont(QFont &font) override {
        Log.append({QStringLiteral("font"), QString(), font.family(), Icon::Question});
        FontPresets << font;
        if (Fonts.isEmpty())
            return false; // cancelled
        font = Fonts.takeFirst();
        return true;
    }
    bool ChooseColor(QColor &color) override {
        Log.append({QStringLiteral("color"), QString(), color.name(), Icon::Question});
        ColorPresets << color;
        if (Colors.isEmpty())
            return false; // cancelled
        color = Colors.takeFirst();
        return true;
    }

    QStringList Texts(const QString &kind) const {
        QStringList texts;
        for (const Asked &asked : Log)
            if (asked.Kind == kind)
                texts << asked.Text;
        return texts;
    }
};

// A file's bytes, or "<unreadable>" so that a comparison shows the failure.
inline QByteArray ReadAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Writes a fixture file, making its folders; a fixture that cannot be written ends the run.
inline QString WriteFixture(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the fixture %s", qPrintable(path));
    file.write(bytes);
    return path;
}

// The main window over a fresh temporary folder, with its settings store in the folder's config/
// and scripted prompts. A window test derives from it beside QObject: NewFolder in init, CloseAll
// in cleanup.
class WindowFixture {
protected:
    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedPrompts m_prompts;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<frmEdit> m_window;

    // With enter, the folder is also the current one, as where the user starts the editor.
    void NewFolder(bool enter) {
        m_dir = std::make_unique<QTemporaryDir>();
        if (enter)
            QDir::setCurrent(m_dir->path());
        m_prompts = ScriptedPrompts();
    }
    void CloseAll() {
        m_window.reset();
        m_store.reset();
    }

    QString Path(const QString &name) const { return m_dir->filePath(name); }
    QString Write(const QString &name, const QByteArray &bytes) { return WriteFixture(Path(name), bytes); }

    std::unique_ptr<SettingsStore> OpenStore() {
        return std::make_unique<SettingsStore>(
            std::make_unique<QSettings>(Path(QStringLiteral("config/Marlinde.ini")), QSettings::IniFormat),
            std::make_unique<QSettings>(Path(QStringLiteral("config/marlinde.ini")), QSettings::IniFormat));
    }
    void Store(const QString &key, const QString &value, const QString &section = QStringLiteral("Options")) {
        OpenStore()->WriteSetting(key, value, section);
    }
    // What was stored, read as another program would.
    QString Stored(const QString &file, const QString &key) {
        return QSettings(Path(QStringLiteral("config/") + file), QSettings::IniFormat).value(key).toString();
    }
    QString Stored(const QString &key) {
        return Stored(QStringLiteral("Marlinde.ini"), QStringLiteral("Options/") + key);
    }

    // A new window on a new store over the same files; prepare sees it before it shows (to give it
    // a launcher or a help opener).
    frmEdit &Start(const QString &file = QString(), StartupModules modules = {},
                   const std::function<void(frmEdit &)> &prepare = {}) {
        m_window.reset();
        m_store = OpenStore();
        m_window = std::make_unique<frmEdit>(*m_store, m_prompts, std::move(modules), file);
        if (prepare)
            prepare(*m_window);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            qFatal("the main window did not show");
        return *m_window;
    }

    DocumentManager &Docs() { return m_window->Documents(); }
    EditorControl &Editor(int index) { return *Docs().Editor(index); }
    QAction *Action(const QString &name) { return m_window->findChild<QAction *>(name); }
    void Trigger(const QString &name) { Action(name)->trigger(); }
    QLabel *Panel(const QString &name) { return m_window->findChild<QLabel *>(name); }
    QString Message() { return Panel(QStringLiteral("panelMessage"))->text(); }
};

#define IDE_TEST_MAIN(TestClass)                                                                                       \
    int main(int argc, char *argv[]) {                                                                                 \
        QTemporaryDir config;                                                                                          \
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());                                                       \
        QApplication app(argc, argv);                                                                                  \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
