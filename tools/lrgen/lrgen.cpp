// lrgen: builds the LALR(1) parse tables of a grammar rules file and writes them as C++ source,
// with a header that names the grammar's codes (token codes and named action arguments), so the
// rules file is the only place they are written down.
//
//   lrgen RULES TABLES.cpp CODES.h [REPORT]
//
// The rules file format is described at the top of asm/65/grammar.rules. Conflicts are settled
// by the file's "prefer" lines; a shift/reduce conflict without one takes the shift (and is
// named on standard error), a reduce/reduce conflict without one fails. A "prefer" line that
// settles nothing fails too, so the file never claims more than the grammar needs.
//
// Every state reduces by default: the rule with the most look-ahead tokens is the state's
// default, and only the other reductions of the state go to its look-ahead list. The table is
// written dense, one row per state holding its step on each token, its goto on each nonterminal
// and where renaming chains end, so the parser indexes where it would search.
#include <algorithm>
#include <bitset>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int MaxTerminals = 255;  // terminal codes, plus one for the end marker
using Bits = std::bitset<MaxTerminals + 1>;

struct RuleDef {
    int lhs = 0;
    std::vector<int> rhs;  // symbols: terminals by code, nonterminals as Terminals + index
    int action = -1;
    int argument = 0;
    int line = 0;
};

// A named set of action arguments ("values Name A B=N ..."), numbered like a C enumeration.
struct ValueSet {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
};

struct PreferShift {
    int token, rule, line;
    bool used = false;
};

struct PreferRule {
    int winner, loser, line;
    std::vector<int> tokens;
    bool used = false;
};

struct Item {
    int rule, dot;
    bool operator<(const Item& o) const { return rule != o.rule ? rule < o.rule : dot < o.dot; }
    bool operator==(const Item& o) const { return rule == o.rule && dot == o.dot; }
};

struct State {
    std::vector<Item> kernel;
    std::vector<Bits> la;  // per kernel item
    int symbol = 0;        // accessing symbol (internal numbering)
    std::map<int, int> next;
};

std::string rulesPath;

// A fault of the rules file; main reports it and fails.
struct Fault {
    std::string message;
};

[[noreturn]] void Fail(int line, const std::string& message) {
    throw Fault{rulesPath + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + message};
}

std::vector<std::string> Words(const std::string& line, int lineNo) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        if (line[i] == '"') {
            size_t end = line.find('"', i + 1);
            if (end == std::string::npos) Fail(lineNo, "unclosed quote");
            words.push_back(line.substr(i, end - i + 1));
            i = end + 1;
            continue;
        }
        size_t end = line.find_first_of(" \t\r", i);
        if (end == std::string::npos) end = line.size();
        words.push_back(line.substr(i, end - i));
        i = end;
    }
    return words;
}

int Number(const std::string& word, int lineNo) {
    size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(word, &used);
    } catch (...) {
        used = 0;
    }
    if (used == 0 || used != word.size()) Fail(lineNo, "number expected: " + word);
    return value;
}

std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

class Generator {
public:
    void Read(std::istream& in);
    void Build();
    void Write(std::ostream& out) const;
    void WriteCodes(std::ostream& out) const;
    void Report(std::ostream& out) const;

private:
    int Terminal(const std::string& word, int lineNo) const;
    int SymbolOf(const std::string& word, int lineNo) const;
    int Argument(const std::string& word, int lineNo) const;
    std::string Name(int symbol) const;
    std::string RuleText(int r) const;
    std::map<Item, Bits> Closure(const State& s) const;
    void Resolve(int s);
    int Step(int s, int t) const;
    bool Renames(int step) const;
    int ChainEnd(int o, int t) const;

    std::vector<std::string> terminals;  // by code; empty for unused codes
    std::vector<std::string> tokenIds;   // the codes' names in C++, by code; empty when unnamed
    std::vector<ValueSet> valueSets;
    std::vector<std::string> nonterminals;
    std::vector<std::string> actions;       // as the rules name them
    std::vector<std::string> actionTargets; // as the table refers to them
    std::vector<RuleDef> rules;
    std::vector<PreferShift> preferShift;
    std::vector<PreferRule> preferRule;
    int T = 0;    // terminal codes 0 .. T-1; T itself is the end marker
    std::vector<bool> nullable;
    std::vector<Bits> first;
    std::vector<State> states;
    // Tables per state.
    std::vector<int> defaultRule;
    std::vector<std::vector<std::pair<int, int>>> lookAheads;
    // By state: the look-aheads it can be the current state with.
    std::vector<Bits> enteredOn;
};

int Generator::Terminal(const std::string& word, int lineNo) const {
    if (word.size() < 2 || word.front() != '"') Fail(lineNo, "terminal expected: " + word);
    std::string name = word.substr(1, word.size() - 2);
    for (size_t i = 0; i < terminals.size(); ++i)
        if (!terminals[i].empty() && terminals[i] == name) return static_cast<int>(i);
    Fail(lineNo, "unknown terminal " + word);
}

int Generator::SymbolOf(const std::string& word, int lineNo) const {
    if (word.front() == '"') return Terminal(word, lineNo);
    for (size_t i = 0; i < nonterminals.size(); ++i)
        if (nonterminals[i] == word) return T + static_cast<int>(i);
    Fail(lineNo, "unknown nonterminal " + word);
}

// An action argument: a number, or a name from a "values" line.
int Generator::Argument(const std::string& word, int lineNo) const {
    for (const ValueSet& set : valueSets)
        for (auto& [name, value] : set.values)
            if (name == word) return value;
    return Number(word, lineNo);
}

std::string Generator::Name(int symbol) const {
    if (symbol == T) return "$end";
    return symbol < T ? terminals[symbol] : nonterminals[symbol - T];
}

std::string Generator::RuleText(int r) const {
    std::string text = Name(T + rules[r].lhs) + " ->";
    for (int s : rules[r].rhs) text += " " + Name(s);
    return text;
}

void Generator::Read(std::istream& in) {
    std::string line;
    int lineNo = 0;
    std::vector<std::pair<int, std::vector<std::string>>> ruleLines, preferLines;
    while (std::getline(in, line)) {
        ++lineNo;
        std::vector<std::string> w = Words(line, lineNo);
        if (w.empty() || w[0][0] == '#') continue;
        if (w[0] == "token") {
            if (w.size() < 3 || w.size() > 4 || w.back().front() != '"') Fail(lineNo, "token N [ID] \"name\" expected");
            int code = Number(w[1], lineNo);
            if (code < 0 || code >= MaxTerminals) Fail(lineNo, "token code out of range");
            if (static_cast<int>(terminals.size()) <= code) {
                terminals.resize(code + 1);
                tokenIds.resize(code + 1);
            }
            if (!terminals[code].empty()) Fail(lineNo, "token code used twice");
            terminals[code] = w.back().substr(1, w.back().size() - 2);
            if (w.size() == 4) {
                if (std::count(tokenIds.begin(), tokenIds.end(), w[2])) Fail(lineNo, "token name used twice");
                tokenIds[code] = w[2];
            }
        } else if (w[0] == "values") {
            if (w.size() < 3) Fail(lineNo, "values Name A B ... expected");
            ValueSet set{w[1], {}};
            int next = 0;
            for (size_t i = 2; i < w.size(); ++i) {
                std::string name = w[i];
                size_t equals = name.find('=');
                if (equals != std::string::npos) {
                    next = Number(name.substr(equals + 1), lineNo);
                    name.resize(equals);
                }
                for (const ValueSet& other : valueSets)
                    for (auto& value : other.values)
                        if (value.first == name) Fail(lineNo, "value name used twice: " + name);
                set.values.emplace_back(name, next++);
            }
            valueSets.push_back(set);
        } else if (w[0] == "nonterminals") {
            nonterminals.assign(w.begin() + 1, w.end());
        } else if (w[0] == "actions") {
            // Free functions taking the run.
            for (size_t i = 1; i < w.size(); ++i) {
                actions.push_back(w[i]);
                actionTargets.push_back("&" + w[i]);
            }
        } else if (w[0] == "prefer") {
            preferLines.emplace_back(lineNo, w);
        } else {
            ruleLines.emplace_back(lineNo, w);
        }
    }
    T = static_cast<int>(terminals.size());
    if (nonterminals.empty()) Fail(0, "no nonterminals");

    for (auto& [no, w] : ruleLines) {
        if (w.size() < 3 || w[2] != "->") Fail(no, "rule expected: N lhs -> symbols");
        if (Number(w[0], no) != static_cast<int>(rules.size())) Fail(no, "rules must be numbered 0, 1, 2, ...");
        RuleDef r;
        r.line = no;
        int lhs = SymbolOf(w[1], no);
        if (lhs < T) Fail(no, "left side must be a nonterminal");
        r.lhs = lhs - T;
        size_t i = 3;
        for (; i < w.size() && w[i] != "=>"; ++i) r.rhs.push_back(SymbolOf(w[i], no));
        if (r.rhs.size() > 127) Fail(no, "more symbols than a rule entry holds");
        if (i < w.size()) {
            if (i + 2 != w.size() && i + 3 != w.size()) Fail(no, "=> Action [argument] expected");
            auto a = std::find(actions.begin(), actions.end(), w[i + 1]);
            if (a == actions.end()) Fail(no, "unknown action " + w[i + 1]);
            r.action = static_cast<int>(a - actions.begin());
            r.argument = i + 3 == w.size() ? Argument(w[i + 2], no) : 0;
            if (r.argument < -128 || r.argument > 127) Fail(no, "argument must fit in 8 bits");
        }
        rules.push_back(r);
    }
    if (rules.empty() || rules[0].lhs != 0) Fail(0, "rule 0 must derive the first nonterminal");
    for (size_t r = 1; r < rules.size(); ++r)
        if (rules[r].lhs == 0) Fail(rules[r].line, "the goal may have only rule 0");
    for (size_t n = 0; n < nonterminals.size(); ++n) {
        bool has = std::any_of(rules.begin(), rules.end(), [&](const RuleDef& r) { return r.lhs == static_cast<int>(n); });
        if (!has) Fail(0, "nonterminal without rules: " + nonterminals[n]);
    }

    for (auto& [no, w] : preferLines) {
        if (w.size() == 5 && w[1] == "shift" && w[3] == "over") {
            preferShift.push_back({Terminal(w[2], no), Number(w[4], no), no});
        } else if (w.size() >= 6 && w[2] == "over" && w[4] == "on") {
            PreferRule p{Number(w[1], no), Number(w[3], no), no, {}};
            for (size_t i = 5; i < w.size(); ++i) p.tokens.push_back(Terminal(w[i], no));
            preferRule.push_back(p);
        } else {
            Fail(no, "prefer shift \"t\" over N, or prefer N over M on \"t\" ..., expected");
        }
    }
    for (auto& p : preferShift)
        if (p.rule < 0 || p.rule >= static_cast<int>(rules.size())) Fail(p.line, "no such rule");
    for (auto& p : preferRule)
        if (std::max(p.winner, p.loser) >= static_cast<int>(rules.size()) || std::min(p.winner, p.loser) < 0)
            Fail(p.line, "no such rule");
}

std::map<Item, Bits> Generator::Closure(const State& s) const {
    std::map<Item, Bits> items;
    std::vector<Item> work;
    for (size_t i = 0; i < s.kernel.size(); ++i) {
        items[s.kernel[i]] |= s.la[i];
        work.push_back(s.kernel[i]);
    }
    while (!work.empty()) {
        Item it = work.back();
        work.pop_back();
        const RuleDef& r = rules[it.rule];
        if (it.dot >= static_cast<int>(r.rhs.size()) || r.rhs[it.dot] < T) continue;
        // Look-aheads of the items of B in A -> alpha . B beta: FIRST(beta), and A's own when beta
        // can vanish.
        Bits follow;
        bool vanishes = true;
        for (size_t k = it.dot + 1; k < r.rhs.size() && vanishes; ++k) {
            int sym = r.rhs[k];
            if (sym < T) {
                follow.set(sym);
                vanishes = false;
            } else {
                follow |= first[sym - T];
                vanishes = nullable[sym - T];
            }
        }
        if (vanishes) follow |= items[it];
        int b = r.rhs[it.dot] - T;
        for (size_t q = 0; q < rules.size(); ++q) {
            if (rules[q].lhs != b) continue;
            Item ni{static_cast<int>(q), 0};
            auto found = items.find(ni);
            if (found == items.end()) {
                items[ni] = follow;
                work.push_back(ni);
            } else if ((found->second | follow) != found->second) {
                found->second |= follow;
                work.push_back(ni);
            }
        }
    }
    return items;
}

void Generator::Build() {
    size_t N = nonterminals.size();
    nullable.assign(N, false);
    first.assign(N, Bits());
    for (bool changed = true; changed;) {
        changed = false;
        for (const RuleDef& r : rules) {
            Bits f = first[r.lhs];
            bool vanishes = true;
            for (int sym : r.rhs) {
                if (sym < T) {
                    f.set(sym);
                    vanishes = false;
                } else {
                    f |= first[sym - T];
                    vanishes = nullable[sym - T];
                }
                if (!vanishes) break;
            }
            if (f != first[r.lhs] || (vanishes && !nullable[r.lhs])) {
                first[r.lhs] = f;
                if (vanishes) nullable[r.lhs] = true;
                changed = true;
            }
        }
    }

    // LR(0) states identified by their kernels; look-aheads are merged into them until nothing
    // changes, which gives the LALR(1) look-aheads.
    std::map<std::vector<Item>, int> byKernel;
    State start;
    start.kernel = {{0, 0}};
    start.la = {Bits().set(T)};
    states.push_back(start);
    byKernel[start.kernel] = 0;
    std::vector<int> work{0};
    std::vector<bool> queued{true};
    while (!work.empty()) {
        int s = work.front();
        work.erase(work.begin());
        queued[s] = false;
        std::map<Item, Bits> items = Closure(states[s]);
        std::map<int, std::map<Item, Bits>> moves;
        for (auto& [it, la] : items) {
            const RuleDef& r = rules[it.rule];
            if (it.dot < static_cast<int>(r.rhs.size())) moves[r.rhs[it.dot]][{it.rule, it.dot + 1}] |= la;
        }
        for (auto& [sym, kernelItems] : moves) {
            std::vector<Item> kernel;
            std::vector<Bits> la;
            for (auto& [it, bits] : kernelItems) {
                kernel.push_back(it);
                la.push_back(bits);
            }
            auto found = byKernel.find(kernel);
            int target;
            if (found == byKernel.end()) {
                target = static_cast<int>(states.size());
                State ns;
                ns.kernel = kernel;
                ns.la = la;
                ns.symbol = sym;
                states.push_back(ns);
                byKernel[kernel] = target;
                work.push_back(target);
                queued.push_back(true);
            } else {
                target = found->second;
                bool changed = false;
                for (size_t i = 0; i < la.size(); ++i) {
                    Bits merged = states[target].la[i] | la[i];
                    if (merged != states[target].la[i]) {
                        states[target].la[i] = merged;
                        changed = true;
                    }
                }
                if (changed && !queued[target]) {
                    work.push_back(target);
                    queued[target] = true;
                }
            }
            states[s].next[sym] = target;
        }
    }

    if (states.size() > 32767) Fail(0, "more states than a table entry holds");
    defaultRule.assign(states.size(), -1);
    lookAheads.assign(states.size(), {});
    for (size_t s = 0; s < states.size(); ++s) Resolve(static_cast<int>(s));
    for (auto& p : preferShift)
        if (!p.used) Fail(p.line, "this preference settles no conflict");
    // A state entered by a shift (or the start) meets any look-ahead; one entered on a
    // nonterminal only those on which a state that meets them reduces one of its rules.
    enteredOn.assign(states.size(), Bits());
    for (size_t s = 0; s < states.size(); ++s)
        if (s == 0 || states[s].symbol < T) enteredOn[s].set();
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t q = 0; q < states.size(); ++q)
            for (int t = 0; t <= T; ++t) {
                const int step = Step(static_cast<int>(q), t);
                if (!enteredOn[q].test(t) || step >= -1) continue;
                for (size_t s = 0; s < states.size(); ++s)
                    if (states[s].symbol == T + rules[-1 - step].lhs && !enteredOn[s].test(t)) {
                        enteredOn[s].set(t);
                        changed = true;
                    }
            }
    }
    for (auto& p : preferRule)
        if (!p.used) Fail(p.line, "this preference settles no conflict");
}

void Generator::Resolve(int s) {
    std::map<Item, Bits> items = Closure(states[s]);
    std::vector<std::pair<int, Bits>> reduces;
    for (auto& [it, la] : items)
        if (it.dot == static_cast<int>(rules[it.rule].rhs.size())) reduces.emplace_back(it.rule, la);
    const auto& next = states[s].next;
    for (auto& [rule, la] : reduces) {
        for (int t = 0; t < T; ++t) {
            if (!la.test(t) || !next.count(t)) continue;
            auto p = std::find_if(preferShift.begin(), preferShift.end(),
                                  [&, r = rule](const PreferShift& q) { return q.token == t && q.rule == r; });
            if (p != preferShift.end()) p->used = true;
            else
                std::cerr << rulesPath << ": state " << s << ": on " << Name(t) << " shift taken over rule "
                          << rule << " (" << RuleText(rule) << ")\n";
            la.reset(t);
        }
    }
    for (size_t a = 0; a < reduces.size(); ++a) {
        for (size_t b = 0; b < reduces.size(); ++b) {
            if (a == b) continue;
            Bits both = reduces[a].second & reduces[b].second;
            for (int t = 0; t <= T; ++t) {
                if (!both.test(t)) continue;
                auto p = std::find_if(preferRule.begin(), preferRule.end(), [&](const PreferRule& q) {
                    return q.winner == reduces[a].first && q.loser == reduces[b].first &&
                           std::count(q.tokens.begin(), q.tokens.end(), t);
                });
                if (p == preferRule.end()) continue;
                p->used = true;
                reduces[b].second.reset(t);
            }
        }
    }
    for (size_t a = 0; a < reduces.size(); ++a)
        for (size_t b = a + 1; b < reduces.size(); ++b) {
            Bits both = reduces[a].second & reduces[b].second;
            for (int t = 0; t <= T; ++t)
                if (both.test(t))
                    Fail(0, "state " + std::to_string(s) + ": unresolved conflict on " + Name(t) + " between rule " +
                                std::to_string(reduces[a].first) + " and rule " + std::to_string(reduces[b].first));
        }
    if (reduces.empty()) return;
    // The default is the reduction with the most look-aheads (the lower rule on a tie).
    size_t best = 0;
    for (size_t a = 1; a < reduces.size(); ++a)
        if (reduces[a].second.count() > reduces[best].second.count()) best = a;
    defaultRule[s] = reduces[best].first;
    for (size_t a = 0; a < reduces.size(); ++a) {
        if (a == best) continue;
        for (int t = 0; t < T; ++t)
            if (reduces[a].second.test(t)) lookAheads[s].emplace_back(t, reduces[a].first);
    }
}

// The step of state s on terminal t (T: any code that is not a terminal): a shift is taken
// first, then a reduction on the look-ahead list, then the default rule. Above 0 the state
// shifted into, 0 an error, -1 - r a reduction by rule r.
int Generator::Step(int s, int t) const {
    auto shift = states[s].next.find(t);
    if (t < T && shift != states[s].next.end()) return shift->second;
    int rule = defaultRule[s];
    for (auto& [token, r] : lookAheads[s])
        if (token == t) rule = r;
    return rule < 0 ? 0 : -rule - 1;
}

// A single-symbol rule without an action: reducing it only renames the top symbol, as an
// expression climbing its precedence levels does.
bool Generator::Renames(int step) const {
    return step < -1 && rules[-1 - step].rhs.size() == 1 && rules[-1 - step].action < 0;
}

// Where the renaming reductions on terminal t end above origin state o: they leave o on top of
// the stack, so the state they end in depends on o, t and the state they start from. It is
// written down when every state entered from o that starts such reductions on t ends in the
// same state, so the parser can go there at once; 0 (never entered by a goto) otherwise. States
// never current while t is the look-ahead take no part (a default reduction names tokens it is
// never made on).
int Generator::ChainEnd(int o, int t) const {
    int end = 0;
    for (auto& [symbol, start] : states[o].next) {
        if (!enteredOn[start].test(t)) continue;
        int state = start;
        for (size_t steps = 0; Renames(Step(state, t)); ++steps) {
            if (steps == states.size()) Fail(0, "single-symbol rules derive each other in a cycle");
            state = states[o].next.at(T + rules[-1 - Step(state, t)].lhs);
        }
        if (state == start) continue;
        if (end != 0 && state != end) return 0;
        end = state;
    }
    return end;
}

void Generator::Write(std::ostream& out) const {
    const int columns = T + 1;  // the last column: every code that is not one of the terminals
    const int N = static_cast<int>(nonterminals.size());
    const int rowSize = 2 * columns + N;
    // States are named by where their row begins, so a step is one load at state + column.
    auto row = [&](int state) { return state * rowSize; };
    if (states.size() * rowSize > 32767) Fail(0, "more states than a table entry holds");
    out << "// Generated by lrgen from grammar.rules: do not edit.\n";
    out << "#include \"grammar.h\"\n\nnamespace qorv::grammar {\n\n";
    out << "const int StateCount = " << states.size() << ";\n\n";
    // The goal's rule complete: no shift from there, every token accepts.
    for (size_t s = 0; s < states.size(); ++s) {
        const std::vector<Item>& kernel = states[s].kernel;
        if (kernel.size() == 1 && kernel[0].rule == 0 && kernel[0].dot == static_cast<int>(rules[0].rhs.size()))
            out << "const ptrdiff_t AcceptingState = " << row(static_cast<int>(s)) << ";\n\n";
    }
    out << "const int16_t Table[] = {\n";
    for (size_t s = 0; s < states.size(); ++s) {
        const int state = static_cast<int>(s);
        out << "    // state " << s << ": steps, gotos, chain ends\n   ";
        for (int t = 0; t < columns; ++t) {
            const int step = Step(state, t);
            out << " " << (step > 0 ? row(step) : step) << ",";
        }
        out << "\n   ";
        for (int n = 0; n < N; ++n) {
            auto target = states[s].next.find(T + n);
            out << " " << (target == states[s].next.end() ? 0 : row(target->second)) << ",";
        }
        out << "\n   ";
        for (int t = 0; t < columns; ++t) out << " " << row(ChainEnd(state, t)) << ",";
        out << "\n";
    }
    out << "};\n\nconst int RuleCount = " << rules.size() << ";\n\nconst Rule Rules[] = {\n";
    out << "    {0, -1, 0, 1, false},  // the rejection\n";
    for (size_t r = 0; r < rules.size(); ++r) {
        const bool renames = rules[r].rhs.size() == 1 && rules[r].action < 0;
        out << "    {" << rules[r].lhs << ", " << rules[r].action << ", "
            << rules[r].argument << ", " << 1 - static_cast<int>(rules[r].rhs.size()) << ", "
            << (renames ? "true" : "false") << "},\n";
    }
    out << "};\n\nconst char* const RuleTexts[] = {\n";
    for (size_t r = 0; r < rules.size(); ++r) out << "    \"" << Escape(RuleText(static_cast<int>(r))) << "\",\n";
    out << "};\n\nconst int ActionCount = " << actions.size() << ";\n\nconst Action Actions[] = {\n";
    for (const std::string& a : actionTargets) out << "    " << a << ",\n";
    out << "};\n\n}  // namespace qorv::grammar\n";
}

void Generator::WriteCodes(std::ostream& out) const {
    out << "// Generated by lrgen from grammar.rules: do not edit.\n#pragma once\n\nnamespace qorv {\n\n";
    out << "// Token codes: what the scanner returns and the parse tables are indexed by.\nenum Token : int {\n";
    for (size_t t = 0; t < tokenIds.size(); ++t)
        if (!tokenIds[t].empty()) out << "    " << tokenIds[t] << " = " << t << ",  // " << terminals[t] << "\n";
    out << "};\n\nconstexpr int TerminalCount = " << T << ";\n";
    out << "constexpr int NonterminalCount = " << nonterminals.size() << ";\n\n";
    out << "// The terminals' names by token code.\ninline constexpr const char* T_symbol[TerminalCount] = {\n";
    for (const std::string& t : terminals) out << "    \"" << Escape(t) << "\",\n";
    out << "};\n";
    out << "\n// The grammar actions by their index in grammar::Actions.\nnamespace GrammarAction {\nenum : int {\n";
    for (size_t a = 0; a < actions.size(); ++a) out << "    " << actions[a] << " = " << a << ",\n";
    out << "};\n}  // namespace GrammarAction\n";
    for (const ValueSet& set : valueSets) {
        out << "\n// Action arguments.\nnamespace " << set.name << " {\nenum : int {\n";
        for (auto& [name, value] : set.values) out << "    " << name << " = " << value << ",\n";
        out << "};\n}  // namespace " << set.name << "\n";
    }
    out << "\n}  // namespace qorv\n";
}

void Generator::Report(std::ostream& out) const {
    out << states.size() << " states\n";
    for (size_t s = 0; s < states.size(); ++s) {
        out << "\nstate " << s << " (entered on " << Name(states[s].symbol) << ")\n";
        for (const Item& it : states[s].kernel) {
            const RuleDef& r = rules[it.rule];
            out << "    " << Name(T + r.lhs) << " ->";
            for (size_t k = 0; k <= r.rhs.size(); ++k) {
                if (static_cast<int>(k) == it.dot) out << " .";
                if (k < r.rhs.size()) out << " " << Name(r.rhs[k]);
            }
            out << "    (" << it.rule << ")\n";
        }
        for (auto& [sym, target] : states[s].next) out << "    " << Name(sym) << " -> state " << target << "\n";
        for (auto& [token, rule] : lookAheads[s]) out << "    on " << Name(token) << " reduce " << rule << "\n";
        out << "    default: " << (defaultRule[s] < 0 ? std::string("error") : "reduce " + std::to_string(defaultRule[s]))
            << "\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::cerr << "usage: lrgen RULES TABLES.cpp CODES.h [REPORT]\n";
        return 2;
    }
    rulesPath = argv[1];
    Generator g;
    std::ostringstream text, codes;
    try {
        std::ifstream in(argv[1]);
        if (!in) Fail(0, "cannot read");
        g.Read(in);
        g.Build();
        g.Write(text);
        g.WriteCodes(codes);
    } catch (const Fault& f) {
        std::cerr << f.message << "\n";
        return 1;
    }
    for (int i : {2, 3}) {
        std::ofstream out(argv[i], std::ios::binary);
        out << (i == 2 ? text : codes).str();
        out.close();
        if (!out) {
            std::cerr << argv[i] << ": cannot write\n";
            return 1;
        }
    }
    if (argc == 5) {
        std::ofstream report(argv[4]);
        g.Report(report);
        report.close();
        if (!report) {
            std::cerr << argv[4] << ": cannot write\n";
            return 1;
        }
    }
    return 0;
}
