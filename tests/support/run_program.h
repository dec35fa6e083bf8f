// Runs a program through the shell and collects what it wrote, for tests
// of the command-line tools.
#pragma once

#include <string>

namespace selfdoc::test {

struct ProgramRun {
    int status = -1; // exit status, or -1 when it did not exit normally
    std::string out;
    std::string err;
};

// command: a shell command line; input: fed to its standard input.
ProgramRun run_program(const std::string& command, const std::string& input = "");

// A fresh empty folder, removed with everything in it when destroyed.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    [[nodiscard]] const std::string& path() const { return m_path; }
    [[nodiscard]] std::string file(const std::string& name) const { return m_path + "/" + name; }
    // The names in the folder, sorted, separated by blanks.
    [[nodiscard]] std::string listing() const;

private:
    std::string m_path;
};

std::string read_whole_file(const std::string& path);
// A path in single quotes for a shell command line.
inline std::string quoted(const std::string& path)
{
    return "'" + path + "'";
}
void write_whole_file(const std::string& path, const std::string& bytes);

} // namespace selfdoc::test
