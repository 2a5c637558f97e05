// The real dialogs behind the prompts interface: each one opens, shows what it was given and
// hands back the user's answer.

#include "TestSupport.h"

#include "frmEdit.h"
#include "platform/SettingsStore.h"

#include <QAction>
#include <QColorDialog>
#include <QDir>
#include <QFontDialog>
#include <QFile>
#include <QSettings>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QPointer>
#include <functional>
#include <memory>

namespace {

// Runs the action on the next modal dialog as soon as it is open, and again while that dialog
// stays open (a file dialog may still be reading its folder the first time).
template <typename Dialog> void WhenOpen(std::function<void(Dialog *)> action) {
    // The timer has no parent and ticks every 10 ms in whatever event loop is running. The prompt
    // called after WhenOpen runs a modal loop, so WhenOpen must come first or the dialog would
    // wait with nothing to answer it.
    auto *poll = new QTimer;
    poll->setInterval(10);
    // The state is held in shared_ptrs so that it is shared by the lambda's copies. QPointer turns
    // null if the dialog is destroyed, and that ends the polling below.
    auto target = std::make_shared<QPointer<Dialog>>();
    auto engaged = std::make_shared<bool>(false);
    QObject::connect(poll, &QTimer::timeout, [poll, action, target, engaged] {
        auto *active = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        // Latches onto the first modal dialog of this type, and ticks before it opens do nothing.
        // A modal widget of another type casts to null here and is never latched.
        if (!*engaged && active) {
            *target = active;
            *engaged = true;
        }
        if (!*engaged)
            return;
        // Once the latched dialog is closed or gone, the timer stops and deletes itself, so each
        // WhenOpen serves one dialog only.
        if (!*target || !(*target)->isVisible()) {
            poll->stop();
            poll->deleteLater();
        } else if (active == *target) {
            // The action repeats on every tick while the same dialog stays on top. Accepting or
            // rejecting hides it, so an action that closes the dialog normally runs once.
            action(active);
        }
    });
    poll->start();
}

} // namespace

class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void messageBox() {
        DialogPrompts prompts;
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        WhenOpen<QMessageBox>([&](QMessageBox *box) {
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            box->accept();
        });
        // The CR LF in the text reaches the box as a single LF, and Prompts::Icon::Warning shows
        // as QMessageBox::Warning.
        prompts.Message(Prompts::Icon::Warning, QStringLiteral("Marlinde"), QStringLiteral("first\r\nsecond"));
        QCOMPARE(title, QStringLiteral("Marlinde"));
        QCOMPARE(text, QStringLiteral("first\nsecond"));
        QCOMPARE(icon, QMessageBox::Warning);
    }

    void questions() {
        DialogPrompts prompts;
        bool yesIsDefault = false;
        WhenOpen<QMessageBox>([&](QMessageBox *box) {
            // The default answer passed to Question becomes the box's default button, and the
            // YesNoCancel set adds a Cancel button.
            yesIsDefault = box->defaultButton() == box->button(QMessageBox::Yes);
            QVERIFY(box->button(QMessageBox::Cancel));
            box->button(QMessageBox::No)->click();
        });
        // Clicking No returns Answer::No even though Yes was the default.
        QCOMPARE(prompts.Question(QStringLiteral("Close"), QStringLiteral("Save changes?"),
                                  Prompts::Buttons::YesNoCancel, Prompts::Answer::Yes),
                 Prompts::Answer::No);
        QVERIFY(yesIsDefault);

        bool noIsDefault = false;
        WhenOpen<QMessageBox>([&](QMessageBox *box) {
            noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
            // With YesNo there is no Cancel button, and the default follows the Answer::No passed
            // below.
            QVERIFY(!box->button(QMessageBox::Cancel));
            box->button(QMessageBox::Yes)->click();
        });
        QCOMPARE(prompts.Question(QStringLiteral("Marlinde"), QStringLiteral("Overwrite file?"),
                                  Prompts::Buttons::YesNo, Prompts::Answer::No),
                 Prompts::Answer::Yes);
        QVERIFY(noIsDefault);
    }

    void inputBox() {
        DialogPrompts prompts;
        QString label, proposal;
        int visible = 0;
        WhenOpen<QInputDialog>([&](QInputDialog *dialog) {
            label = dialog->labelText();
            proposal = dialog->textValue();
            // How many characters of a typical path the box shows at once.
            const auto *edit = dialog->findChild<QLineEdit *>();
            // A path of 104 characters is longer than the box, so the loop below stops at the box
            // width rather than at the end of the text.
            const QString path = QStringLiteral("/home/user/src/demo/part2/").repeated(4);
            const QFontMetrics metrics = edit->fontMetrics();
            // Counts the longest prefix whose pixel width stays 8 pixels inside the field. The
            // check further down wants at least 60 characters.
            while (visible < path.size() && metrics.horizontalAdvance(path.left(visible + 1)) < edit->width() - 8)
                ++visible;
            dialog->setTextValue(QStringLiteral("game.asm"));
            dialog->accept();
        });
        QCOMPARE(
            prompts.InputBox(QStringLiteral("Enter filename:"), QStringLiteral("Save"), QStringLiteral("untitled.asm")),
            QStringLiteral("game.asm"));
        QCOMPARE(label, QStringLiteral("Enter filename:"));
        QCOMPARE(proposal, QStringLiteral("untitled.asm"));
        QVERIFY2(visible >= 60, qPrintable(QString::number(visible)));

        WhenOpen<QInputDialog>([](QInputDialog *dialog) {
            dialog->setTextValue(QStringLiteral("ignored"));
            dialog->reject();
        });
        // A rejected box returns an empty string even after text was typed into it.
        QCOMPARE(prompts.InputBox(QStringLiteral("Enter filename:"), QStringLiteral("Save"), QString()), QString());
    }

    void openFileDialog() {
        // The file is created empty so that the name typed into the dialog refers to an existing
        // file.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("prog.asm"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        DialogPrompts prompts;
        QString title, folder;
        QStringList filters;
        WhenOpen<QFileDialog>([&](QFileDialog *dialog) {
            title = dialog->windowTitle();
            filters = dialog->nameFilters();
            folder = dialog->directory().absolutePath();
            // Typed as a user would; selecting in the list races with the folder being read.
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
            QMetaObject::invokeMethod(dialog, "accept"); // as the Open button does
        });
        // The filter comes as caption|patterns pairs. It shows as "caption (patterns)", with ";"
        // turned into blanks and *.* into *, and the third argument sets the starting folder.
        QCOMPARE(prompts.OpenFileName(QStringLiteral("Open source file"),
                                      QStringLiteral("Assembler Files|*.asm;*.in|All Files|*.*"), dir.path()),
                 path);
        QCOMPARE(title, QStringLiteral("Open source file"));
        QCOMPARE(folder, dir.path());
        QCOMPARE(filters,
                 (QStringList{QStringLiteral("Assembler Files (*.asm *.in)"), QStringLiteral("All Files (*)")}));

        WhenOpen<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
        // An empty starting folder and a rejected dialog give an empty name.
        QCOMPARE(prompts.OpenFileName(QStringLiteral("Open source file"), QStringLiteral("All Files|*.*"), QString()),
                 QString());
    }

    void fontAndColorDialogs() {
        DialogPrompts prompts;
        QStringList families;
        WhenOpen<QFontDialog>([&](QFontDialog *dialog) {
            families << dialog->currentFont().family();
            // The font dialog opens limited to monospaced fonts.
            QVERIFY(dialog->testOption(QFontDialog::MonospacedFonts));
            QFont font = dialog->currentFont();
            font.setPointSize(12);
            dialog->setCurrentFont(font);
            dialog->accept();
        });
        QFont font(QApplication::font().family(), 9);
        // ChooseFont edits the font in place and returns true only on accept.
        QVERIFY(prompts.ChooseFont(font));
        QCOMPARE(font.pointSize(), 12);
        // A single entry shows the action ran once: accepting hid the dialog before the next tick.
        QCOMPARE(families.size(), 1);
        WhenOpen<QFontDialog>([](QFontDialog *dialog) { dialog->reject(); });
        // After reject the font keeps the size set by the earlier accept.
        QVERIFY(!prompts.ChooseFont(font));
        QCOMPARE(font.pointSize(), 12);

        QColor preset;
        WhenOpen<QColorDialog>([&](QColorDialog *dialog) {
            // The dialog starts at the colour passed in, which is checked as preset below.
            preset = dialog->currentColor();
            dialog->setCurrentColor(QColor(1, 2, 3));
            dialog->accept();
        });
        QColor color(10, 20, 30);
        QVERIFY(prompts.ChooseColor(color));
        QCOMPARE(preset, QColor(10, 20, 30));
        QCOMPARE(color, QColor(1, 2, 3));
        WhenOpen<QColorDialog>([](QColorDialog *dialog) { dialog->reject(); });
        QVERIFY(!prompts.ChooseColor(color));
        QCOMPARE(color, QColor(1, 2, 3));
    }

    void mainWindowAsksThroughTheRealDialogs() {
        QTemporaryDir dir;
        // The current folder is the temporary one, so the saved file lands there. Both settings
        // files live in it too, so the run writes no settings outside it.
        QDir::setCurrent(dir.path());
        SettingsStore store(std::make_unique<QSettings>(dir.filePath(QStringLiteral("a.ini")), QSettings::IniFormat),
                            std::make_unique<QSettings>(dir.filePath(QStringLiteral("w.ini")), QSettings::IniFormat));
        DialogPrompts prompts;
        // The window gets the real DialogPrompts, so its save goes through the input box that is
        // answered below.
        frmEdit window(store, prompts, {}, QString());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QString proposal;
        WhenOpen<QInputDialog>([&](QInputDialog *dialog) {
            proposal = dialog->textValue();
            dialog->setTextValue(QStringLiteral("smoke.asm"));
            dialog->accept();
        });
        // Saving an unnamed document asks for a name and proposes untitled.asm. The answer becomes
        // the file name and the title "name - program name".
        window.findChild<QAction *>(QStringLiteral("mnuFileSave"))->trigger();
        QCOMPARE(proposal, QStringLiteral("untitled.asm"));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("smoke.asm"))));
        QCOMPARE(window.windowTitle(), QStringLiteral("smoke.asm - Marlinde"));
    }
};

IDE_TEST_MAIN(DialogsTest)
#include "ide_dialogs.moc"
