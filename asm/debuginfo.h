// The source-level debug information file (-g): a header, the names of the source files, the
// CPU's id, the symbols, and the line records telling which source line starts at each address.
// Its numbers are big-endian.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace qorv {

class DebugInfoFile {
public:
    // Creates the file and writes its header; null when it cannot be created or the texts do
    // not fit the header.
    static std::unique_ptr<std::ostream> CreateBinary(const std::string& name, const std::string& text,
                                                      int version, int flags, const std::string& notice);
    static void puti(int value, std::ostream& out);
    static void putl(int32_t value, std::ostream& out);

    // Creates the file with its header; false when it cannot be created.
    bool Open(const std::string& name, const std::string& text, int version, const std::string& notice);
    // Writes to stream from now on, its header already written (or none); Open attaches the file
    // it creates, a caller may attach any stream (a string stream keeps the records in memory).
    void Attach(std::unique_ptr<std::ostream> stream) { file = std::move(stream); }
    bool IsOpen() const { return file != nullptr; }

    void AddFileName(const std::string& name);  // the name record of a source file
    void EndSection();                          // the zero that ends the file-name and symbol sections
    void AddCPU(uint32_t id);
    void AddSymbol(const std::string& name, uint8_t flags, int32_t value, bool wide);
    // Pass-2 line records, indexed by address; the first line stored for an address wins.
    void StoreDebugInfo(uint16_t address, int fileIndex, int32_t line);
    void ListDebugInfo();  // writes the line records in address order
    // Flushes and closes the file; false when it could not be written completely.
    bool Close();

private:
    struct LineRecord {
        int32_t file = -1;  // -1: no line starts here
        int32_t line = 0;
    };
    void WriteName(const std::string& name);

    std::unique_ptr<std::ostream> file;
    std::vector<LineRecord> LineRecords;  // 65536 entries once the first record is stored
};

}  // namespace qorv
