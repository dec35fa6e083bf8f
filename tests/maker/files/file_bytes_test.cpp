#include "maker/files/file_bytes.h"

#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"

namespace selfdoc {
namespace {

using test::TempDir;
using test::write_whole_file;

// A read takes no more than one byte past its limit, whatever the file.
TEST(ReadFileBytes, StopsOneBytePastTheLimit)
{
    TempDir dir;
    write_whole_file(dir.file("ten"), "0123456789");
    struct Case {
        std::string path;
        std::size_t limit;
        std::size_t read;
    };
    const Case cases[] = {
        {dir.file("ten"), 10, 10},     {dir.file("ten"), 9, 10},    {dir.file("ten"), 0, 1},
        {dir.file("ten"), 100000, 10}, {"/dev/zero", 70000, 70001}, {"/dev/null", 5, 0},
    };
    for (const Case& c : cases) {
        const auto bytes = read_file_bytes(c.path, c.limit);
        ASSERT_TRUE(bytes.ok()) << c.path;
        EXPECT_EQ(bytes.value().size(), c.read) << c.path << " " << c.limit;
    }
}

TEST(ReadFileBytes, NamesTheFileAndTheReason)
{
    TempDir dir;
    const std::pair<std::string, std::string> cases[] = {
        {dir.path(), "is a directory"},
        {dir.file("none"), "No such file or directory"},
    };
    for (const auto& [path, reason] : cases) {
        const auto bytes = read_file_bytes(path, 100);
        ASSERT_FALSE(bytes.ok()) << path;
        EXPECT_EQ(bytes.error()->file, path);
        EXPECT_EQ(bytes.error()->reason, reason);
    }
    EXPECT_EQ(file_display_name("-"), "(standard input)");
}

} // namespace
} // namespace selfdoc
