// The generators (PETSCII data lines, sine tables), context help and the Help menu: the pure
// functions by tables of cases, the commands through the main window with scripted prompts.

#include "TestSupport.h"

#include "DocumentManager.h"
#include "HelpTopics.h"
#include "frmEdit.h"
#include "modCompiler.h"
#include "platform/EditorControl.h"

#include <QAction>
#include <QFile>

namespace {

// One period with the default amplitude 64 and offset 0: value i is 64 + 64·sin(2πi/16), rounded,
// so i=1 gives 64 + 24.49 → 88 = $58 and i=8 gives $00. Values are always two hex digits here,
// unlike the PETSCII lines.
const QString Sine16 = QStringLiteral("\tDB $40,$58,$6D,$7B,$80,$7B,$6D,$58,$40,$28,$13,$05,$00,$05,$13,$28\r\n");

// A refused parameter line and a failed build both come back as "<overflow>", so the rows below
// only check that one of the two steps fails.
QString Table(const QString &parameters, int choice = 0) {
    SineParameters read;
    if (!ReadSineParameters(parameters, &read))
        return QStringLiteral("<overflow>");
    QString table;
    return BuildSineTable(read, choice, &table) ? table : QStringLiteral("<overflow>");
}

} // namespace

class ToolsTest : public QObject, private WindowFixture {
    Q_OBJECT
private:
    // Addresses the window asked to open, in order; cleared in init so each test sees only its
    // own.
    QList<QUrl> m_opened;

    // The assembler type is stored before the window starts. The tests show "1" giving DC.B and
    // the DASM rules and "2" the TASM ones; a null string leaves the stored setting alone.
    frmEdit &Start(const QString &assemblerType = QString()) {
        if (!assemblerType.isNull())
            Store(QStringLiteral("AssemblerType"), assemblerType);
        // Every address the window asks to open is appended to m_opened instead of reaching a
        // viewer, so the tests can read back exactly what help would have shown.
        return WindowFixture::Start(QString(), {}, [this](frmEdit &window) {
            window.SetHelpOpener([this](const QUrl &address) { m_opened << address; });
        });
    }

    EditorControl &Editor() { return WindowFixture::Editor(0); }

private slots:
    void init() {
        NewFolder(false);
        m_opened.clear();
    }

    void cleanup() {
        QCOMPARE(m_prompts.Unscripted, 0);
        CloseAll();
    }

    // Each row gives the assembler choice, the text and the expected data line; values are hex
    // without padding ($5, not $05).
    void petsciiDataLines_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        // Capitals keep their code ('H' stays $48) while small letters map into 1–26: 'e' → $5,
        // 'l' → $C, 'o' → $F.
        QTest::newRow("small letters move, capitals stay") << 0 << "Hello" << "\tDB $48,$5,$C,$C,$F";
        // '[' (0x5B) and ']' (0x5D) come out as $1B and $1D, and 'a' and 'z' bound the
        // small-letter range at $1 and $1A.
        QTest::newRow("brackets, a and z") << 0 << "[a]z" << "\tDB $1B,$1,$1D,$1A";
        // Digits, the blank, '~' and '@' pass through with their own codes.
        QTest::newRow("digits, blank, punctuation") << 0 << "0 ~@" << "\tDB $30,$20,$7E,$40";
        QTest::newRow("DASM") << 1 << "A" << "\tDC.B $41";
        // Empty text still writes the directive with its trailing blank.
        QTest::newRow("TASM, empty text") << 2 << "" << "\t.DB ";
        // An unknown choice writes neither the tab nor a directive.
        QTest::newRow("other choice: no prefix") << 3 << "ab" << "$1,$2";
        // Characters above 127 are taken in Windows-1252: '€' is $80, 'é' $E9, 'Ÿ' $9F.
        QTest::newRow("Windows-1252 above 127") << 0 << QString::fromUtf8("\u20AC\u00E9\u0178") << "\tDB $80,$E9,$9F";
        // Characters outside Windows-1252 become '?' ($3F), one per character: the emoji, two
        // UTF-16 units, still yields a single $3F.
        QTest::newRow("outside the code page") << 0 << QString::fromUtf8("\u2603\U0001F600.") << "\tDB $3F,$3F,$2E";
    }
    void petsciiDataLines() {
        QFETCH(int, choice);
        QFETCH(QString, text);
        QFETCH(QString, line);
        QCOMPARE(PetsciiDataLine(text, choice), line);
    }

    // Fields are separated by commas, with blanks allowed after them; fractions and negative
    // numbers are accepted.
    void sineParameterLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("full") << "256, 27.5,-3,4,2" << true;
        QTest::newRow("letter") << "16,x" << false;
        QTest::newRow("empty") << "" << false;
        // A trailing tab or a leading ';' makes the line unreadable here; sineCommand shows that
        // the command itself accepts lines written as comments.
        QTest::newRow("tab") << "16\t" << false;
        QTest::newRow("semicolon left") << "; 16" << false;
    }
    void sineParameterLines() {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QCOMPARE(IsSineParameterLine(text), accepted);
    }

    // Parameters are wavelength, amplitude, offset, phase shift and period count. Only the
    // wavelength is required; the tables fit value i = offset + amplitude +
    // amplitude·sin(2π(i+shift)/wavelength), and only its low byte is written.
    void sineTables_data() {
        QTest::addColumn<QString>("parameters");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("table");
        QTest::newRow("one period of 16") << "16" << 0 << Sine16;
        QTest::newRow("phase shift of 4")
            << "16,64,0,4" << 0 << "\tDB $80,$7B,$6D,$58,$40,$28,$13,$05,$00,$05,$13,$28,$40,$58,$6D,$7B\r\n";
        QTest::newRow("two periods") << "16,64,0,0,2" << 0 << Sine16 + Sine16;
        // A wavelength of 0 or below gives an empty table, not a failure.
        QTest::newRow("wavelength 0: nothing") << "0" << 0 << "";
        QTest::newRow("negative wavelength: nothing") << "-16" << 0 << "";
        // With amplitude 0 every value is the offset: 300 = $12C, so the low byte is $2C.
        QTest::newRow("low byte of a value over 255") << "4,0,300" << 0 << "\tDB $2C,$2C,$2C,$2C\r\n";
        // −36 is written as its low byte $DC (256 − 36 = 220).
        QTest::newRow("low byte of a negative value") << "4,0,-36" << 0 << "\tDB $DC,$DC,$DC,$DC\r\n";
        // 2.5 rounds half to even to 2, so the table has two values, each the offset 1.
        QTest::newRow("wavelength rounds half to even") << "2.5,0,1" << 0 << "\tDB $01,$01\r\n";
        QTest::newRow("DASM") << "2,0,1" << 1 << "\tDC.B $01,$01\r\n";
        QTest::newRow("TASM") << "2,0,1" << 2 << "\t.DB $01,$01\r\n";
        // An unknown choice keeps the tab and drops the directive, unlike the PETSCII line, which
        // drops both.
        QTest::newRow("other choice: tab alone") << "2,0,1" << 7 << "\t$01,$01\r\n";
        // 32768 is one past the largest signed 16-bit number.
        QTest::newRow("wavelength over 16 bits") << "32768" << 0 << "<overflow>";
        QTest::newRow("wave shift over 16 bits") << "16,1,0,40000" << 0 << "<overflow>";
        // A shift of 32767 fits on its own, but shift plus the index within the period passes
        // 32767.
        QTest::newRow("phase sum over 16 bits") << "16,1,0,32767" << 0 << "<overflow>";
        // 20000 values per period times 2 periods makes 40000.
        QTest::newRow("count over 16 bits") << "20000,1,0,0,2" << 0 << "<overflow>";
        // Amplitude 20000 peaks at 20000 + 20000 = 40000.
        QTest::newRow("value over 16 bits") << "16,20000" << 0 << "<overflow>";
    }
    void sineTables() {
        QFETCH(QString, parameters);
        QFETCH(int, choice);
        QFETCH(QString, table);
        QCOMPARE(Table(parameters, choice), table);
    }

    void sineTableShapes() {
        // 256,27.5: sixteen lines of sixteen values from 0 to 55.
        const QStringList lines = Table(QStringLiteral("256,27.5")).split(QStringLiteral("\r\n"));
        // 256 values at 16 per line make 16 lines. Splitting on CR LF leaves a 17th, empty part
        // because each line ends with CR LF.
        QCOMPARE(lines.size(), 17);
        QCOMPARE(lines.last(), QString());
        int low = 255, high = 0;
        for (int i = 0; i < 16; ++i) {
            QVERIFY(lines[i].startsWith(QLatin1String("\tDB $")));
            // mid(4) drops the tab and "DB ", so each part is "$hh".
            const QStringList values = lines[i].mid(4).split(QLatin1Char(','));
            QCOMPARE(values.size(), 16);
            for (const QString &value : values) {
                // mid(1) drops the '$' before the hex is read.
                const int v = value.mid(1).toInt(nullptr, 16);
                low = qMin(low, v);
                high = qMax(high, v);
            }
        }
        // 27.5 + 27.5·sin spans 0 to 55: the amplitude is also the midpoint, and the fractional
        // results round to whole bytes.
        QCOMPARE(low, 0);
        QCOMPARE(high, 55);
        // A period of 20 ends with a short line, and each period starts a new line.
        const QStringList twenty = Table(QStringLiteral("20,64,0,0,2")).split(QStringLiteral("\r\n"));
        // Each period of 20 values gives a line of 16 and a line of 4, twice over, plus the empty
        // part after the final CR LF.
        QCOMPARE(twenty.size(), 5);
        QCOMPARE(twenty[0].count(QLatin1Char('$')), 16);
        QCOMPARE(twenty[1].count(QLatin1Char('$')), 4);
        QCOMPARE(twenty[2], twenty[0]);
        QCOMPARE(twenty[3], twenty[1]);
    }

    // The status shows wavelength, amplitude, offset and shift as read, fractions as written, and
    // leaves out the period count (9 in the second case).
    void sineStatusText() {
        SineParameters read;
        QVERIFY(ReadSineParameters(QStringLiteral("256,27.5"), &read));
        QCOMPARE(SineStatusText(read), QStringLiteral("Generated sine table: 256, 27.5, 0,0"));
        QVERIFY(ReadSineParameters(QStringLiteral("16,64,-3.25,-4,9"), &read));
        QCOMPARE(SineStatusText(read), QStringLiteral("Generated sine table: 16, 64, -3.25,-4"));
    }

    // Column is the caret position in the line, and choice is the assembler. The folder "/opt/m/"
    // becomes a file URL, with the word as its fragment.
    void contextHelpAddresses_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("address");
        const QString f = QStringLiteral("file:///opt/m/");
        // A caret just past "lda" (column 4) still picks that word.
        QTest::newRow("mnemonic keeps its case") << "\tlda #1" << 4 << 0 << f + "OPCODES.HTM#lda";
        QTest::newRow("caret inside the word") << "\tlda #1" << 2 << 0 << f + "OPCODES.HTM#lda";
        QTest::newRow("directive") << "\tORG $1000" << 4 << 0 << f + "QORV.HTM#ORG";
        // TED addresses go to TEDREGS.HTM, with the '$' dropped and the hex upper-cased.
        QTest::newRow("TED address") << "\tsta $ff12" << 10 << 0 << f + "TEDREGS.HTM#FF12";
        // Column 5 is the '$' itself, and the address is still found.
        QTest::newRow("TED address, caret at its start") << "\tsta $FF3e" << 5 << 0 << f + "TEDREGS.HTM#FF3E";
        // A caret between two blanks gives an empty word, which still yields the assembler page
        // with an empty fragment.
        QTest::newRow("blank: empty word") << "\tlda  #1" << 5 << 0 << f + "QORV.HTM#";
        // Directives match on part of a name and are tried before the mnemonics, so "DA", "nop"
        // and "inc" (inside INCLUDE) all land on QORV.HTM.
        QTest::newRow("part of a directive") << "\tDA" << 3 << 0 << f + "QORV.HTM#DA";
        QTest::newRow("NOP is a directive too") << "\tnop" << 4 << 0 << f + "QORV.HTM#nop";
        QTest::newRow("INC is inside INCLUDE") << "inc $d0" << 1 << 0 << f + "QORV.HTM#inc";
        // A word that is neither goes to the assembler's own page.
        QTest::newRow("neither: assembler page") << "\tfoo" << 4 << 0 << f + "QORV.HTM#foo";
        QTest::newRow("whole line is one word") << "label" << 0 << 0 << f + "QORV.HTM#label";
        // Choice 1 gives an empty URL for every word.
        QTest::newRow("DASM: no help") << "\tlda" << 4 << 1 << "";
        QTest::newRow("TASM: its own page") << "\tfoo" << 4 << 2 << f + "TASM.HTM#foo";
        QTest::newRow("TASM: mnemonic") << "\tlda" << 4 << 2 << f + "OPCODES.HTM#lda";
        QTest::newRow("TASM: TED address") << "\tsta $ff00" << 6 << 2 << f + "TEDREGS.HTM#FF00";
        // Other choices have no directive page, so "org" gives an empty URL, while mnemonics still
        // reach OPCODES.HTM.
        QTest::newRow("other choice: no page for a directive") << "\torg" << 4 << 5 << "";
        QTest::newRow("other choice: mnemonic") << "\tLDA" << 4 << 5 << f + "OPCODES.HTM#LDA";
    }
    void contextHelpAddresses() {
        QFETCH(QString, line);
        QFETCH(int, column);
        QFETCH(int, choice);
        QFETCH(QString, address);
        const QUrl url = ContextHelpUrl(ContextHelpWord(line, column), choice, QStringLiteral("/opt/m/"));
        QCOMPARE(url.toString(), address);
    }

    // The blank in the folder is percent-encoded and '&' becomes "&amp;" inside the page's URL,
    // while the fragment END is kept.
    void redirectPageCarriesTheAnchor() {
        QUrl address = QUrl::fromLocalFile(QStringLiteral("/opt/a b&c/QORV.HTM"));
        address.setFragment(QStringLiteral("END"));
        const QString page = QString::fromUtf8(HelpRedirectPage(address));
        QVERIFY2(page.contains(QLatin1String("url=file:///opt/a%20b&amp;c/QORV.HTM#END\"")), qPrintable(page));
    }

    // With the caret in ";Hello", the text after ';' is converted and inserted as a new line
    // below, ending with the document's own CR LF.
    void petsciiCommand() {
        Start();
        Editor().SetText(QStringLiteral(";Hello\r\nnext\r\n"));
        Editor().SetSelection({0, 3, 0, 3}, false);
        Trigger("mnuEditConvertToPetscii");
        QCOMPARE(Editor().Text(), QStringLiteral(";Hello\r\n\tDB $48,$5,$C,$C,$F\r\nnext\r\n"));
        // Several lines: each gets its own data line below it; an end at column 0 leaves its line out.
        Editor().SetText(QStringLiteral(";ab\n;c\nend"));
        Editor().SetSelection({0, 1, 2, 0}, false);
        Trigger("mnuEditConvertToPetscii");
        QCOMPARE(Editor().Text(), QStringLiteral(";ab\n\tDB $1,$2\n;c\n\tDB $3\nend"));
    }

    void sineCommand() {
        Start(QStringLiteral("1"));
        // "4,1,2" is amplitude 1 and offset 2: i=0 → 2+1+0 = 3, i=1 → 4, i=2 → 3, i=3 → 2. Here
        // the leading tab, ';' and trailing blank are accepted.
        Editor().SetText(QStringLiteral("start\n\t; 4,1,2 \nnext"));
        Editor().SetSelection({1, 0, 1, 0}, false);
        Trigger("mnuEditGenerateSine");
        QCOMPARE(Editor().Text(), QStringLiteral("start\n\t; 4,1,2 \n\tDC.B $03,$04,$03,$02\nnext"));
        QCOMPARE(Message(), QStringLiteral("Generated sine table: 4, 1, 2,0"));

        // CR LF document, parameter line last, no leading ";".
        Editor().SetText(QStringLiteral("x\r\n20,0,1"));
        // In a CR LF document, the table after the last line gets a CR LF before it and none
        // after. Its 20 values of offset 1 split 16 + 4.
        Editor().SetSelection({1, 2, 1, 2}, false);
        Trigger("mnuEditGenerateSine");
        QCOMPARE(Editor().Text(), QStringLiteral("x\r\n20,0,1\r\n\tDC.B $01,$01,$01,$01,$01,$01,$01,$01,$01,$01,"
                                                 "$01,$01,$01,$01,$01,$01\r\n\tDC.B $01,$01,$01,$01"));

        // Several lines: a table below each parameter line, other lines passed over.
        Editor().SetText(QStringLiteral(";2,0,1\ntext\n;1,0,5\n"));
        // Lines without parameters are passed over, and the status names only the first table
        // generated.
        Editor().SetSelection({0, 0, 3, 0}, false);
        Trigger("mnuEditGenerateSine");
        QCOMPARE(Editor().Text(), QStringLiteral(";2,0,1\n\tDC.B $01,$01\ntext\n;1,0,5\n\tDC.B $05\n"));
        QCOMPARE(Message(), QStringLiteral("Generated sine table: 2, 0, 1,0"));
        QCOMPARE(m_prompts.Log.size(), 0);

        // Wavelength 0: nothing inserted, still reported.
        Editor().SetText(QStringLiteral("; 0\n"));
        Trigger("mnuEditGenerateSine");
        QCOMPARE(Editor().Text(), QStringLiteral("; 0\n"));
        // The status shows the default amplitude 64 for the omitted fields, even though no table
        // was inserted.
        QCOMPARE(Message(), QStringLiteral("Generated sine table: 0, 64, 0,0"));
    }

    void sineCommandRefusals() {
        Start();
        // Unreadable parameters give an Information prompt explaining the line format, and the
        // text is left unchanged.
        Editor().SetText(QStringLiteral("; 16,x\n"));
        Trigger("mnuEditGenerateSine");
        QCOMPARE(m_prompts.Log.size(), 1);
        QCOMPARE(m_prompts.Log[0].Title, QStringLiteral("Marlinde"));
        QCOMPARE(m_prompts.Log[0].MessageIcon, Prompts::Icon::Information);
        QVERIFY(m_prompts.Log[0].Text.startsWith(QLatin1String("The current editor line is ambiguous.\r\n\r\nTo "
                                                               "generate a sine table, create a comment line like "
                                                               "this: \r\n; <wavelength>,<amplitude>,")));
        QVERIFY(m_prompts.Log[0].Text.endsWith(QLatin1String("must be integers.\r\nExample: ; 256,27.5")));
        QCOMPARE(Editor().Text(), QStringLiteral("; 16,x\n"));

        // Readable parameters whose table overflows give a Warning titled "6" with the text
        // "Overflow" instead; again nothing is inserted.
        Editor().SetText(QStringLiteral("; 16,20000\n"));
        Trigger("mnuEditGenerateSine");
        QCOMPARE(m_prompts.Log.size(), 2);
        QCOMPARE(m_prompts.Log[1].Title, QStringLiteral("6"));
        QCOMPARE(m_prompts.Log[1].Text, QStringLiteral("Overflow"));
        QCOMPARE(m_prompts.Log[1].MessageIcon, Prompts::Icon::Warning);
        QCOMPARE(Editor().Text(), QStringLiteral("; 16,20000\n"));
    }

    void helpMenu() {
        Start();
        const QString folder = frmEdit::ProgramFolder();
        QVERIFY(!QFile::exists(folder + QStringLiteral("OPCODES.HTM")));
        // Topic 0 is MARLINDE.HTM. A missing page gives a Warning naming its full path, and
        // nothing is opened.
        Trigger("mnuHelpTopic"); // the first of them: index 0
        QCOMPARE(m_prompts.Log.size(), 1);
        QCOMPARE(m_prompts.Log[0].MessageIcon, Prompts::Icon::Warning);
        QCOMPARE(m_prompts.Log[0].Title, QStringLiteral("Marlinde"));
        QCOMPARE(m_prompts.Log[0].Text, QStringLiteral("Help file not found.\r\n") + folder + "MARLINDE.HTM");
        QVERIFY(m_opened.isEmpty());

        QStringList captions;
        // All five actions share one object name; the captions are compared in the order
        // findChildren returns them.
        for (QAction *item : m_window->findChildren<QAction *>(QStringLiteral("mnuHelpTopic")))
            captions << item->text();
        QCOMPARE(captions, QStringList({"&Marlinde Help", "Q&orv Help", "6502 Opcodes Help", "&TED Registers Help",
                                        "&Keyboard Codes"}));

        // A page that exists opens without an anchor.
        QFile page(folder + QStringLiteral("KEYS.HTM"));
        // An empty KEYS.HTM is enough for topic 4 to open. It is removed right after the call so
        // the program folder is left as found, while the URL has already been recorded.
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.close();
        m_window->ShowHelpTopic(4);
        page.remove();
        QCOMPARE(m_opened, QList<QUrl>({QUrl::fromLocalFile(folder + QStringLiteral("KEYS.HTM"))}));
        // A plain topic opens without a fragment, and the prompt count stays at the one from the
        // missing page.
        QVERIFY(!m_opened[0].hasFragment());
        QCOMPARE(m_prompts.Log.size(), 1);
    }

    void contextHelpCommand() {
        Start(QStringLiteral("2"));
        Editor().SetText(QStringLiteral("\tsta $ff15\n\tbogus\n"));
        Editor().SetSelection({0, 7, 0, 7}, false);
        m_window->ContextHelp();
        Editor().SetSelection({1, 3, 1, 3}, false);
        m_window->ContextHelp();
        const QString folder = frmEdit::ProgramFolder();
        QCOMPARE(m_opened.size(), 2);
        QCOMPARE(m_opened[0].toString(), QUrl::fromLocalFile(folder).toString() + QStringLiteral("TEDREGS.HTM#FF15"));
        QCOMPARE(m_opened[1].toString(), QUrl::fromLocalFile(folder).toString() + QStringLiteral("TASM.HTM#bogus"));
    }

    void about() {
        Start();
        Trigger("mnuHelpAbout");
        QCOMPARE(m_prompts.Log.size(), 1);
        QCOMPARE(m_prompts.Log[0].Title, QStringLiteral("About Marlinde"));
        QCOMPARE(m_prompts.Log[0].MessageIcon, Prompts::Icon::Information);
        QVERIFY(m_prompts.Log[0].Text.startsWith(QLatin1String("Marlinde - Version 1.0\r\n")));
    }

    void nothingWithoutADocument() {
        Start();
        m_window->CloseDocument();
        // After the only document is closed, Current() is −1, and the generators and context help
        // then show no prompt and open nothing.
        QCOMPARE(m_window->Documents().Current(), -1);
        for (const char *action : {"mnuEditConvertToPetscii", "mnuEditGenerateSine"})
            Trigger(action);
        m_window->ContextHelp();
        QCOMPARE(m_prompts.Log.size(), 0);
        QVERIFY(m_opened.isEmpty());
    }
};

IDE_TEST_MAIN(ToolsTest)
#include "ide_tools.moc"
