// A temporary file beside an output, renamed into place when it is whole.
// Until then it is removed however mkselfdoc stops: on an error, on an
// exception, and on every signal whose default action ends the program
// (SIGINT, SIGTERM, SIGHUP, SIGXFSZ, SIGPIPE, SIGUSR1, SIGALRM, ...), whose
// handlers remove it before the signal ends the program as it would have;
// a signal the program was started with ignored stays ignored. One at a
// time.
#pragma once

#include <string>

#include "maker/base/result.h"

namespace selfdoc {

class TemporaryFile {
public:
    // A new empty file in the folder of path, under a short name of its own
    // so that any name that fits the folder fits beside it.
    static Result<TemporaryFile> beside(const std::string& path);

    TemporaryFile(TemporaryFile&& other) noexcept;
    TemporaryFile& operator=(TemporaryFile&&) = delete;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile();

    [[nodiscard]] int fd() const { return m_fd; }
    [[nodiscard]] const std::string& name() const { return m_name; }
    // Closes the file and renames it to path. The error names no file.
    Result<Done> put_in_place(const std::string& path);

private:
    TemporaryFile(int fd, std::string name) : m_fd(fd), m_name(std::move(name)) {}
    void discard();

    int m_fd = -1;
    std::string m_name; // empty once renamed or removed
};

} // namespace selfdoc
