// Output files (the binary, S-record or hex file and the listing), written over their old
// content. Opening does not empty an existing file; Close cuts it to the length written, so the
// finished file is the same. Emptying a file that holds data makes the file system (ext4, and
// others that guard files rewritten in place) push the new data to disk when it is closed,
// which costs more than the whole assembly of a small program.
#pragma once

#include <streambuf>
#include <string>
#include <sys/types.h>

namespace qorv {

class OutputFile : public std::streambuf {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile() override;

    // Creates the file or opens it for writing from its start; false when it cannot be.
    bool Open(const std::string& name);
    // False once any write failed.
    bool Write(const char* data, size_t size);
    // Cuts the file to the length written and closes it; false when anything failed.
    bool Close();

protected:
    // Unbuffered: the listing gathers its text in a buffer of its own.
    std::streamsize xsputn(const char* data, std::streamsize size) override;
    int_type overflow(int_type c) override;

private:
    int fd = -1;
    off_t written = 0;
    bool failed = false;
};

}  // namespace qorv
