#pragma once
// Shared by the editor tests: scripted answers to every question, and a main() that points the
// user's configuration folder at a temporary one before anything reads it.

#include "platform/Prompts.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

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

#define IDE_TEST_MAIN(TestClass)                                                                                       \
    int main(int argc, char *argv[]) {                                                                                 \
        QTemporaryDir config;                                                                                          \
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());                                                       \
        QApplication app(argc, argv);                                                                                  \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
