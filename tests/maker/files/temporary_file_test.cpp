#include "maker/files/temporary_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "support/run_program.h"

namespace selfdoc {
namespace {

using test::read_whole_file;
using test::TempDir;

TEST(TemporaryFile, IsRenamedIntoPlaceWhole)
{
    TempDir dir;
    auto file = TemporaryFile::beside(dir.file("out"));
    ASSERT_TRUE(file.ok()) << file.error()->reason;
    ASSERT_EQ(::write(file.value().fd(), "whole", 5), 5);
    EXPECT_EQ(file.value().name().rfind(dir.path() + "/.mkselfdoc-", 0), 0U);
    ASSERT_TRUE(file.value().put_in_place(dir.file("out")).ok());
    EXPECT_EQ(read_whole_file(dir.file("out")), "whole");
    EXPECT_EQ(dir.listing(), "out");
}

TEST(TemporaryFile, IsRemovedWhenNotPutInPlace)
{
    TempDir dir;
    {
        auto file = TemporaryFile::beside(dir.file("out"));
        ASSERT_TRUE(file.ok());
        EXPECT_EQ(dir.listing().rfind(".mkselfdoc-", 0), 0U);
    }
    EXPECT_EQ(dir.listing(), "");
    EXPECT_FALSE(TemporaryFile::beside(dir.file("missing/out")).ok());
}

// A signal that stops mkselfdoc while it writes stops it as before, and
// takes the temporary file with it.
TEST(TemporaryFile, IsRemovedWhenASignalStopsTheProgram)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        TempDir dir;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto file = TemporaryFile::beside(dir.file("out"));
            if (file.ok())
                ::raise(signal);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
        EXPECT_EQ(dir.listing(), "") << signal;
    }
}

} // namespace
} // namespace selfdoc
