// The output file writers.
#pragma once

#include <cstdint>
#include <string>

namespace qorv {

class Run;

// The output formats, by the value of SRecords (-s).
enum OutputFormat : int { BinaryFormat = 0, SRecordFormat = 1, IntelHexFormat = 2 };

// Writes the used bytes of the image below end to name in format, and reports what was written
// (under -v, and into a listing file); a file that cannot be written ends the run with
// "Can't create output file".
void WriteBinary(Run& run, const std::string& name, int format, int32_t end);

}  // namespace qorv
