#include "maker/files/temporary_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>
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

// Every signal that would end mkselfdoc while it writes ends it as before,
// and takes the temporary file with it; one it was started with ignored
// stays ignored, and the file goes when the write gives up.
TEST(TemporaryFile, IsRemovedWhenASignalEndsTheProgram)
{
    struct Case {
        int signal;
        bool ignored;
    };
    const Case cases[] = {
        {SIGINT, false},    {SIGTERM, false},  {SIGHUP, false},   {SIGQUIT, false}, {SIGXFSZ, false},
        {SIGXCPU, false},   {SIGUSR1, false},  {SIGUSR2, false},  {SIGALRM, false}, {SIGVTALRM, false},
        {SIGPROF, false},   {SIGPIPE, false},  {SIGSYS, false},   {SIGPOLL, false}, {SIGPWR, false},
        {SIGSTKFLT, false}, {SIGRTMIN, false}, {SIGRTMAX, false}, {SIGABRT, false}, {SIGTRAP, false},
        {SIGPIPE, true},    {SIGXFSZ, true},   {SIGHUP, true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const rlimit no_core{0, 0};
            ::setrlimit(RLIMIT_CORE, &no_core);
            if (c.ignored)
                ::signal(c.signal, SIG_IGN);
            bool kept = false;
            {
                const auto file = TemporaryFile::beside(dir.file("out"));
                if (file.ok())
                    ::raise(c.signal);
                kept = dir.listing().rfind(".mkselfdoc-", 0) == 0;
            }
            ::_exit(kept ? 0 : 4);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (c.ignored)
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.signal << " " << status;
        else
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << c.signal << " " << status;
        EXPECT_EQ(dir.listing(), "") << c.signal;
    }
}

// A file larger than the process may write: the signal it gets leaves no
// temporary file.
TEST(TemporaryFile, IsRemovedWhenTheFileSizeLimitEndsAPack)
{
    TempDir dir;
    test::write_whole_file(dir.file("doc.txt"), "fine\n");
    const test::ProgramRun run = test::run_program("ulimit -f 50; exec " + std::string(MKSELFDOC_PATH) +
                                                   " pack " + dir.file("doc.txt") + " -o " + dir.file("v"));
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(dir.listing(), "doc.txt");
}

} // namespace
} // namespace selfdoc
