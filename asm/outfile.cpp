/*
 * Writes straight to a file descriptor with no buffering of its own and counts the bytes that
 * reach the file. A failed open or write sets failed; from then on Write returns false without
 * writing, and Close reports it. Close cuts a regular file back to that count, so old content past
 * the new end goes.
 */
#include "outfile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qorv {

OutputFile::~OutputFile() {
    if (fd >= 0) Close();
}

bool OutputFile::Open(const std::string& name) {
    fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    written = 0;
    failed = fd < 0;
    return !failed;
}

bool OutputFile::Write(const char* data, size_t size) {
    while (!failed && size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            // A write interrupted by a signal is retried; a short write loops on the rest.
            if (errno == EINTR) continue;
            failed = true;
            break;
        }
        data += n;
        size -= static_cast<size_t>(n);
        written += n;
    }
    return !failed;
}

bool OutputFile::Close() {
    if (fd < 0) return false;
    // Only a regular file keeps old content beyond what was written (not a device or a pipe).
    struct stat status;
    if (::fstat(fd, &status) != 0) failed = true;
    else if (S_ISREG(status.st_mode) && status.st_size > written && ::ftruncate(fd, written) != 0) failed = true;
    if (::close(fd) != 0) failed = true;
    fd = -1;
    return !failed;
}

std::streamsize OutputFile::xsputn(const char* data, std::streamsize size) {
    return Write(data, static_cast<size_t>(size)) ? size : 0;
}

OutputFile::int_type OutputFile::overflow(int_type c) {
    // EOF passed to overflow is no character: it succeeds and writes nothing.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return Write(&byte, 1) ? c : traits_type::eof();
}

}  // namespace qorv
