// Writes OPCODES.HTM: every mnemonic the assembler accepts, with its operand forms, opcodes, sizes
// and cycle counts. Nothing here is copied from the opcode table: each form of each mnemonic is
// assembled by the assembler itself, on each processor, and the page shows what came out. So the
// page cannot drift from the assembler.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "run.h"

namespace {

// The name is the lower-case keyword that is passed to FindKeyword and assembled by Rows; the
// meaning is printed under the heading with a full stop added.
struct Mnemonic {
    const char* name;
    const char* meaning;
};

// Every instruction keyword; the sweep in main() fails the build when the assembler knows one
// that is missing here.
const Mnemonic Mnemonics[] = {
    {"adc", "Add memory to accumulator with carry"}, {"and", "AND memory with accumulator"},
    {"asl", "Shift left one bit"}, {"bcc", "Branch on carry clear"}, {"bcs", "Branch on carry set"},
    {"beq", "Branch on result zero"}, {"bit", "Test bits in memory with accumulator"},
    {"bmi", "Branch on result minus"}, {"bne", "Branch on result not zero"}, {"bpl", "Branch on result plus"},
    {"brk", "Force break"}, {"bvc", "Branch on overflow clear"}, {"bvs", "Branch on overflow set"},
    {"clc", "Clear carry flag"}, {"cld", "Clear decimal mode"}, {"cli", "Clear interrupt disable bit"},
    {"clv", "Clear overflow flag"}, {"cmp", "Compare memory with accumulator"},
    {"cpx", "Compare memory with index X"}, {"cpy", "Compare memory with index Y"},
    {"dec", "Decrement by one"}, {"dex", "Decrement index X by one"}, {"dey", "Decrement index Y by one"},
    {"eor", "Exclusive-OR memory with accumulator"}, {"inc", "Increment by one"},
    {"inx", "Increment index X by one"}, {"iny", "Increment index Y by one"}, {"jmp", "Jump to new location"},
    {"jsr", "Jump to subroutine"}, {"lda", "Load accumulator"}, {"ldx", "Load index X"}, {"ldy", "Load index Y"},
    {"lsr", "Shift right one bit"}, {"nop", "No operation"}, {"ora", "OR memory with accumulator"},
    {"pha", "Push accumulator on stack"}, {"php", "Push processor status on stack"},
    {"pla", "Pull accumulator from stack"}, {"plp", "Pull processor status from stack"},
    {"rol", "Rotate one bit left"}, {"ror", "Rotate one bit right"}, {"rti", "Return from interrupt"},
    {"rts", "Return from subroutine"}, {"sbc", "Subtract memory from accumulator with borrow"},
    {"sec", "Set carry flag"}, {"sed", "Set decimal mode"}, {"sei", "Set interrupt disable bit"},
    {"sta", "Store accumulator"}, {"stx", "Store index X"}, {"sty", "Store index Y"},
    {"tax", "Transfer accumulator to X"}, {"tay", "Transfer accumulator to Y"},
    {"tsx", "Transfer stack pointer to X"}, {"txa", "Transfer X to accumulator"},
    {"txs", "Transfer X to stack pointer"}, {"tya", "Transfer Y to accumulator"},
    {"stc", "Set carry flag (another name for sec)"}, {"std", "Set decimal mode (another name for sed)"},
    {"sti", "Set interrupt disable bit (another name for sei)"},
    {"disable", "Disable interrupts (another name for sei)"}, {"enable", "Enable interrupts (another name for cli)"},
    {"alr", "AND immediate, then shift right (ASR)"}, {"arr", "AND immediate, then rotate right"},
    {"aso", "Shift left, then OR with accumulator (SLO)"}, {"axs", "Store A AND X (SAX)"},
    {"dcm", "Decrement, then compare (DCP)"}, {"ins", "Increment, then subtract with borrow (ISC)"},
    {"lax", "Load accumulator and X"}, {"lse", "Shift right, then exclusive-OR (SRE)"},
    {"oal", "OR with $EE, AND immediate, load A and X (LXA)"}, {"rla", "Rotate left, then AND"},
    {"rra", "Rotate right, then add with carry"}, {"sax", "X = (A AND X) minus immediate (SBX)"},
    {"skb", "Skip the next byte (a NOP with a one-byte operand)"},
    {"skw", "Skip the next word (a NOP with a two-byte operand)"}, {"xaa", "A = X AND immediate (ANE)"},
    {"bbr", "Branch on bit reset (bit number, zero-page address, target)"},
    {"bbs", "Branch on bit set (bit number, zero-page address, target)"}, {"bra", "Branch always"},
    {"clr", "Store zero (another name for stz)"}, {"phx", "Push index X on stack"},
    {"phy", "Push index Y on stack"}, {"plx", "Pull index X from stack"}, {"ply", "Pull index Y from stack"},
    {"rmb", "Reset memory bit (bit number, zero-page address)"},
    {"smb", "Set memory bit (bit number, zero-page address)"}, {"stz", "Store zero"},
    {"trb", "Test and reset bits"}, {"tsb", "Test and set bits"},
};

// The three-letter directives, so that the sweep can tell them from mnemonics.
const std::set<std::string> ThreeLetterDirectives = {"bss", "end", "equ", "fcb", "fcc", "fcw", "fdb", "opt", "org", "set"};

// Rows appends the operand straight after the mnemonic, so each operand starts with a space. In
// both the operand and the shown text, a "%" is replaced by a bit number.
struct Form {
    const char* name;
    const char* operand;  // as written in the source; "%" is the bit number
    const char* shown;    // as shown on the page
};

// Rows walks these forms in this order. "relative" must come after every zero-page and absolute
// form, because it is skipped once one of those has produced a row.
const Form Forms[] = {
    {"implied", "", ""},
    {"accumulator", " a", " a"},
    {"immediate", " #$12", " #byte"},
    {"zero page", " $12", " zp"},
    {"zero page,X", " $12,x", " zp,x"},
    {"zero page,Y", " $12,y", " zp,y"},
    {"absolute", " $1234", " addr"},
    {"absolute,X", " $1234,x", " addr,x"},
    {"absolute,Y", " $1234,y", " addr,y"},
    {"(zero page,X)", " ($12,x)", " (zp,x)"},
    {"(zero page),Y", " ($12),y", " (zp),y"},
    {"(zero page)", " ($12)", " (zp)"},
    {"(absolute)", " ($1234)", " (addr)"},
    {"(absolute,X)", " ($1234,x)", " (addr,x)"},
    {"relative", " *", " label"},
    {"bit, zero page", " %,$12", " %,zp"},
    {"bit, zero page, relative", " %,$12,*", " %,zp,label"},
};

// An empty option adds nothing to the command line. The names are joined into a row's Processors
// cell, and main sorts mnemonics into sections by testing for the prefixes "6502" and "6502 +" and
// the word "undocumented".
struct Cpu {
    const char* option;  // "" for none
    const char* name;
};
// The order matters: a row's processor list follows it. So a row that the plain 6502 gives always
// starts with exactly "6502", and one that it does not give but the undocumented set does starts
// with "6502 +".
const Cpu Cpus[] = {{"", "6502"}, {"-x1", "6502 + undocumented"}, {"-x2", "65SC02"}};

// The map key in Rows. Processors that list the same bytes and the same cycle count compare equal
// and share one row. The bytes are two lower-case hex digits per byte.
struct Result {
    std::string bytes;  // hexadecimal, as listed
    int cycles = 0;
    bool operator<(const Result& o) const { return bytes != o.bytes ? bytes < o.bytes : cycles < o.cycles; }
};

// Set by main from mkdtemp before any probe. Each probe overwrites probe.asm and probe.bin here,
// and main removes the folder once all rows are built.
std::filesystem::path Scratch;

// Assembles one statement at $1000 without optimisation; false unless it assembled cleanly to one
// instruction of one to three bytes.
bool Assemble(const std::string& statement, const char* cpuOption, Result* result) {
    // Every probe reuses the same two file names, so the probes must run one at a time.
    const auto source = Scratch / "probe.asm";
    {
        std::ofstream file(source, std::ios::binary);
        // The org puts the instruction at $1000, the address the listing pattern below looks for.
        file << "\torg $1000\n\t" << statement << "\n";
    }
    // The listing, with the cycle counts that -c adds, is parsed from the captured standard output
    // below. The binary is written but never read.
    std::vector<std::string> args = {"-q", "-n", "-c", "-l-", "-o" + (Scratch / "probe.bin").string()};
    if (*cpuOption) args.push_back(cpuOption);
    args.push_back(source.string());
    std::ostringstream out, err;
    // A nonzero status is how a form the processor does not have gets dropped: Rows simply skips
    // that processor.
    if (qorv::RunQorv(args, out, err) != 0) return false;
    // Matches the listing line at $1000. For example, "1000 : a912    [ 2]" gives the bytes "a912"
    // and 2 cycles. It is static, so the pattern is compiled once for all probes.
    static const std::regex listed(R"(^1000 : ([0-9a-f]+) +\[ *([0-9]+)\])");
    std::istringstream lines(out.str());
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch match;
        if (std::regex_search(line, match, listed)) {
            result->bytes = match[1];
            result->cycles = std::stoi(match[2]);
            // Only the first line at $1000 counts. Two to six hex digits means one to three bytes.
            return result->bytes.size() >= 2 && result->bytes.size() <= 6;
        }
    }
    return false;
}

std::string Upper(std::string text) {
    // The char goes through unsigned char because toupper is undefined for negative values other
    // than EOF.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// One table row: the opcode is the first byte in upper-case hex, bytes is the instruction length,
// and cpus is the comma-separated list of processors that gave this outcome.
struct Row {
    std::string form, example, opcode;
    int bytes, cycles;
    std::string cpus;
};

// The rows of one mnemonic: a row per form and outcome, with the processors that give it.
std::vector<Row> Rows(const std::string& name) {
    std::vector<Row> rows;
    // This flag is set only when a row is actually added, and only for forms whose name starts
    // with "zero page" or "absolute". The bracketed indirect forms never set it. For jmp, "jmp
    // $1234" sets it, so "jmp *" is never tried.
    bool addressed = false;  // a zero-page or absolute form assembled: "relative" would repeat it
    for (const Form& form : Forms) {
        const std::string operand = form.operand;
        const bool bitForm = operand.find('%') != std::string::npos;
        if (name == "nop" && !operand.empty()) continue;  // nop with an operand is a repeat count
        if (std::string(form.name) == "relative" && addressed) continue;
        // Bit forms are tried once for each bit from 0 to 7. Each bit gives its own opcode, so bbr
        // can produce eight rows per form.
        for (int bit = 0; bit < (bitForm ? 8 : 1); ++bit) {
            // For a form without "%", this returns the text unchanged. It is applied to both the
            // probe operand and the shown text, so the two always carry the same bit.
            auto fill = [&](std::string text) {
                if (bitForm) text.replace(text.find('%'), 1, std::to_string(bit));
                return text;
            };
            // For example, if all three processors list "lda #$12" as a912 with 2 cycles, they
            // merge into one row reading "6502, 6502 + undocumented, 65SC02".
            std::map<Result, std::string> outcomes;
            for (const Cpu& cpu : Cpus) {
                Result result;
                // A processor that rejects the statement adds nothing. A form that no processor
                // accepts yields no row.
                if (!Assemble(name + fill(operand), cpu.option, &result)) continue;
                std::string& cpus = outcomes[result];
                cpus += (cpus.empty() ? "" : ", ") + std::string(cpu.name);
            }
            // Rows come out in Result order (bytes, then cycles), not in processor order.
            for (const auto& [result, cpus] : outcomes) {
                // A zero-page operand that took two bytes is the absolute form, listed under its own name.
                const bool zeroPage = form.name[0] == 'z' || std::string(form.name).rfind("(zero", 0) == 0;
                // Six hex digits means three bytes: the operand was given a 16-bit address.
                if (zeroPage && result.bytes.size() == 6) continue;
                const std::string formName = form.name;
                if (formName.rfind("zero page", 0) == 0 || formName.rfind("absolute", 0) == 0) addressed = true;
                // The opcode comes from the first two hex digits and the length is half the digit
                // count. For example, "a912" gives $A9 and 2 bytes. The Written cell is the
                // mnemonic plus the shown operand, such as "lda #byte".
                rows.push_back({form.name, name + fill(form.shown), Upper(result.bytes.substr(0, 2)),
                                static_cast<int>(result.bytes.size() / 2), result.cycles, cpus});
            }
        }
    }
    return rows;
}

// The .index rule sets the width of the index links that main writes inside the div with class
// "index".
const char* const Style = R"(<style>
body { font-family: sans-serif; max-width: 60em; margin: 1em auto; padding: 0 1em; line-height: 1.4; }
nav { border-bottom: 1px solid #999; padding-bottom: .5em; margin-bottom: 1em; }
nav a { margin-right: 1em; }
table { border-collapse: collapse; margin: .5em 0 1em; }
th, td { border: 1px solid #bbb; padding: .15em .5em; text-align: left; vertical-align: top; }
td:first-child { white-space: nowrap; }
th { background: #eee; }
code, pre { font-family: monospace; }
pre { background: #f4f4f4; padding: .5em; overflow-x: auto; }
h3 { margin-bottom: .2em; }
.index a { display: inline-block; width: 4.5em; font-family: monospace; }
</style>
)";

// Links to the other help pages by file name, this page among them.
const char* const Nav = R"(<nav><a href="MARLINDE.HTM">Marlinde editor</a><a href="QORV.HTM">Qorv assembler</a><a href="OPCODES.HTM">6502 opcodes</a><a href="TEDREGS.HTM">TED registers</a><a href="KEYS.HTM">Keyboard codes</a></nav>
)";

}  // namespace

int main(int argc, char** argv) {
    // The only argument is the path of the page to write.
    if (argc != 2) {
        std::cerr << "usage: opcodes_page OUTPUT.HTM\n";
        return 1;
    }
    // mkdtemp replaces the trailing XXXXXX in place and creates the folder, so the string must be
    // writable.
    std::string scratchTemplate = (std::filesystem::temp_directory_path() / "opcodes-page-XXXXXX").string();
    if (!mkdtemp(scratchTemplate.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    Scratch = scratchTemplate;

    // Every three-letter keyword the assembler knows must be a mnemonic here or a directive.
    std::set<std::string> known;
    for (const Mnemonic& m : Mnemonics) known.insert(m.name);
    std::ostringstream silent;
    // This Run is used only for FindKeyword lookups. Each probe assembles through RunQorv instead,
    // and whatever Run writes is discarded.
    qorv::Run run(silent, silent);
    // Every problem found by the sweep or by the mnemonic loop is counted, so one run reports all
    // of them before failing.
    int missing = 0;
    // All 17,576 three-letter lower-case names are looked up. Longer keywords such as "disable"
    // are covered only by the reverse check in the next loop.
    for (char a = 'a'; a <= 'z'; ++a)
        for (char b = 'a'; b <= 'z'; ++b)
            for (char c = 'a'; c <= 'z'; ++c) {
                const std::string name{a, b, c};
                if (run.FindKeyword(name.c_str()) && !known.count(name) && !ThreeLetterDirectives.count(name)) {
                    std::cerr << "opcodes_page: the assembler knows '" << name << "', the page does not\n";
                    ++missing;
                }
            }

    // The pointer refers into the static Mnemonics array, so it stays valid for the rest of the
    // program.
    struct Entry {
        const Mnemonic* mnemonic;
        std::vector<Row> rows;
    };
    std::map<std::string, std::vector<Entry>> sections;  // by the first processor that accepts it
    for (const Mnemonic& m : Mnemonics) {
        if (!run.FindKeyword(m.name)) {
            std::cerr << "opcodes_page: the assembler does not know '" << m.name << "'\n";
            ++missing;
            continue;
        }
        std::vector<Row> rows = Rows(m.name);
        // The name is known but no form assembles on any processor.
        if (rows.empty()) {
            std::cerr << "opcodes_page: no form of '" << m.name << "' assembles\n";
            ++missing;
            continue;
        }
        // The section starts at 65SC02. Any row the plain 6502 gives (a list starting "6502" but
        // not "6502 +") moves it to 6502 for good. Otherwise, a row naming the undocumented set
        // moves it to undocumented. For example, a mnemonic whose only rows read "6502 +
        // undocumented" lands in undocumented.
        std::string section = "65SC02";
        for (const Row& row : rows) {
            if (row.cpus.rfind("6502", 0) == 0 && row.cpus.rfind("6502 +", 0) != 0) section = "6502";
            else if (section != "6502" && row.cpus.find("undocumented") != std::string::npos) section = "undocumented";
        }
        // Within a section, mnemonics stay in the order of the Mnemonics array.
        sections[section].push_back({&m, rows});
    }
    // All probes are done at this point. The folder is removed even when the check below fails.
    std::filesystem::remove_all(Scratch);
    // On any problem, the program ends with status 1 and writes no page.
    if (missing) return 1;

    // The whole page is built in memory and written at the end in one go.
    std::ostringstream page;
    page << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<title>6502 Opcodes - Qorv</title>\n"
         << Style << "</head>\n<body>\n" << Nav
         << "<h1>6502 opcodes</h1>\n"
            "<p>Every instruction <code>qorv</code> assembles, on the three processors it knows: the 6502 "
            "(the default; the Plus/4's 7501/8501 runs this set), the 6502 with its undocumented instructions "
            "(option <code>-x1</code>) and the 65SC02 (option <code>-x2</code> or <code>-x</code>). "
            "This page is written by assembling each form of each mnemonic with <code>qorv</code> itself, so it "
            "shows exactly what the assembler produces.</p>\n"
            "<p>In the forms, <code>zp</code> is a zero-page address ($00 to $FF), <code>addr</code> a 16-bit "
            "address, <code>#byte</code> an immediate value (-128 to 255) and <code>label</code> a branch target "
            "within -128 to +127 bytes of the next instruction. Where both a zero-page and an absolute form exist, "
            "<code>qorv</code> picks the shorter one by the value (see <a href=\"QORV.HTM#addressing\">addressing "
            "modes</a>). Cycles are the base counts shown by the listing option <code>-c</code>: a branch takes "
            "one cycle more when its target lies in another page, which the listing counts; page crossings of "
            "indexed addressing are not counted. <code>jmp (addr)</code> takes one cycle more on "
            "<code>-x1</code>/<code>-x2</code> when the low byte of <code>addr</code> is $FF.</p>\n"
            "<p>With optimisation on (the default, see <code>-n</code> and <code>noopt</code>) and the 65SC02 "
            "selected, a <code>jmp</code> to a known target within reach is assembled as the two-byte "
            "<code>bra</code>; on the other processors <code>bra</code> is assembled as <code>jmp</code>.</p>\n";

    // The keys must match the section names chosen above. Using sections[key] also creates an
    // empty list for a section that has no entries, which then prints only its title.
    const std::pair<const char*, const char*> order[] = {
        {"6502", "Documented 6502 instructions"},
        {"undocumented", "Undocumented 6502 instructions (-x1)"},
        {"65SC02", "65SC02 instructions (-x2)"},
    };
    page << "<h2>Index</h2>\n<div class=\"index\">\n";
    for (const auto& [key, title] : order) {
        page << "<p><b>" << title << "</b><br>\n";
        for (const Entry& e : sections[key])
            page << "<a href=\"#" << Upper(e.mnemonic->name) << "\">" << Upper(e.mnemonic->name) << "</a> ";
        page << "</p>\n";
    }
    page << "</div>\n";
    for (const auto& [key, title] : order) {
        page << "<h2>" << title << "</h2>\n";
        for (const Entry& e : sections[key]) {
            const std::string upper = Upper(e.mnemonic->name);
            // Both the upper-case id and the lower-case anchor are emitted, so "#LDA" and "#lda"
            // both reach the entry. The index links use the upper-case one.
            page << "<h3 id=\"" << upper << "\"><a id=\"" << e.mnemonic->name << "\"></a>" << upper << "</h3>\n<p>"
                 << e.mnemonic->meaning << ".</p>\n<table>\n<tr><th>Form</th><th>Written</th><th>Opcode</th>"
                    "<th>Bytes</th><th>Cycles</th><th>Processors</th></tr>\n";
            for (const Row& r : e.rows)
                page << "<tr><td>" << r.form << "</td><td><code>" << r.example << "</code></td><td>$" << r.opcode
                     << "</td><td>" << r.bytes << "</td><td>" << r.cycles << "</td><td>" << r.cpus << "</td></tr>\n";
            page << "</table>\n";
        }
    }
    page << "</body>\n</html>\n";

    std::ofstream file(argv[1], std::ios::binary);
    file << page.str();
    // The status is 0 only if the stream is still good after the write, so a file that cannot be
    // opened or written gives 1.
    return file ? 0 : 1;
}
