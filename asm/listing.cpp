// The paged listing: statement lines, page headers and the line count behind the paging.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "run.h"

namespace qorv {

void Run::ListLine(const std::string& text) {
    if (ListStream) *ListStream << text << '\n';
    NewLine();
}

void Run::NewLine() {
    ListBeenOn = 1;
    if (LineNumber != -1) {
        if (Opt.NumLines == 0) return;
        if (LineNumber++ < Opt.NumLines - 4) return;
    }
    // The line just counted was the last one of its page: begin the next.
    LineNumber = 0;
    ++PageNum;
    if (!ListStream) return;
    std::ostream& list = *ListStream;
    if (PageNum > 1) list << '\f';
    const int titleLength = static_cast<int>(std::strlen(TitleLine));
    char page[16];
    std::snprintf(page, sizeof page, "Page %4d\n", PageNum);
    if (Opt.Width <= 90) {
        list << TitleLine << std::string(std::max(0, Opt.Width - titleLength - 10), ' ') << page;
    } else {
        const int noticeLength = static_cast<int>(std::strlen(Notice));
        list << TitleLine << "  " << Notice
             << std::string(std::max(0, Opt.Width - titleLength - noticeLength - 12), ' ') << page;
    }
    Center(Opt.ListTitle);
    list << '\n';
}

void Run::Center(const std::string& text) {
    if (!ListStream) return;
    if (text.empty()) {
        *ListStream << std::string(Opt.Width, '-') << '\n';
        return;
    }
    // A text wider than the line gets no dashes at all.
    const int k = std::max(0, Opt.Width - static_cast<int>(text.size()) - 3);
    *ListStream << std::string(k / 2, '-') << ' ' << text << ' ' << std::string((k + 1) / 2, '-') << '\n';
}

void Run::PrintLine() {
    if (Line.inMacroLine && !Opt.macroExpand) {
        NeedListing = 0;
        return;
    }
    if (!NeedListing) return;
    NeedListing = 0;

    std::string text(LineBuffer, strnlen(LineBuffer, sizeof LineBuffer));
    if (!text.empty() && text.back() == '\n') text.pop_back();
    const size_t room = static_cast<size_t>(std::max(0, Opt.Width - Opt.LeftOffset));
    if (text.size() > room) text.resize(room);
    const char* cycleFiller = Opt.ShowCycles ? "     " : "";
    const char mark = Line.inMacroLine ? '>' : ' ';

    char head[64];
    if (Line.HasLabel) {
        // Values that fit 16 bits (-1 shows as ffff) take four digits, others eight.
        const uint32_t value = Line.LabelValue >= -32768 && Line.LabelValue <= 65535
                                   ? static_cast<uint32_t>(Line.LabelValue) & 0xFFFF
                                   : static_cast<uint32_t>(Line.LabelValue);
        if (value >> 16)
            std::snprintf(head, sizeof head, "%08x =             %s%c", static_cast<unsigned>(value), cycleFiller, mark);
        else
            std::snprintf(head, sizeof head, "%04x =                 %s%c", static_cast<unsigned>(value), cycleFiller, mark);
        ListLine(head + text);
        return;
    }

    std::string line;
    line.reserve(64 + text.size());
    const bool bss = CurrSegment == BssSegment;
    if (ByteCount > 0 || !Line.Label.empty()) {
        std::snprintf(head, sizeof head, "%04x %c ", LocationCounter, bss ? '=' : ':');
        line += head;
    } else {
        line += "       ";
    }
    if (bss) {
        line += std::string(16, ' ');
    } else {
        // A record include that steps back below its start leaves a negative count: no bytes.
        const int shown = ByteCount > 8 ? 7 : std::max(ByteCount, 0);
        for (int i = 0; i < shown; ++i) {
            std::snprintf(head, sizeof head, "%02x", Memory.GetByte(static_cast<uint16_t>(LocationCounter + i)));
            line += head;
        }
        line += ByteCount > 8 ? std::string("..") : std::string(2 * (8 - shown), ' ');
    }
    if (Opt.ShowCycles) {
        if (Line.Cycles == 0) line += "     ";
        else if (Line.Cycles == LineState::UnshownCycles) line += " [  ]";
        else {
            std::snprintf(head, sizeof head, " [%2d]", Line.Cycles);
            line += head;
        }
    }
    line += mark;
    line += text;
    ListLine(line);
}

}  // namespace qorv
