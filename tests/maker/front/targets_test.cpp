// The target table and the one way pack, check and preview make a
// document ready for a target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maker/files/running_program.h"
#include "maker/formats/elf/elf_section.h"
#include "maker/front/target_document.h"
#include "maker/front/targets.h"
#include "maker/mkselfdoc_run.h"

namespace selfdoc {
namespace {

using test::ProgramRun;
using test::quoted;
using test::run_mkselfdoc;
using test::TempDir;
using test::write_whole_file;

// A viewer carried damaged is the installation's fault, not the input's or
// the output's, and every command that needs it says so the same way.
TEST(Targets, ADamagedCarriedViewerIsBlamedOnTheInstallation)
{
    const std::vector<std::uint8_t> junk(4096, 0x7F);
    CarriedViewers viewers;
    viewers.linux_x86_64 = junk;
    viewers.dos = junk;
    const Targets targets = built_in_targets(viewers, linux_x86_64_target);
    for (const char* name : {"linux-x86_64", "dos"}) {
        const Target* target = targets.find(name);
        ASSERT_NE(target, nullptr);
        ASSERT_FALSE(target->layout().ok());
        EXPECT_NE(
            target->layout().error()->reason.find(std::string("it carries a damaged ") + name + " viewer"),
            std::string::npos)
            << target->layout().error()->reason;
        TempDir dir;
        write_whole_file(dir.file("notes.txt"), "notes\n");
        const auto prepared =
            prepare_for_target(DocumentOptions{dir.file("notes.txt"), {}, {}}, *target, targets);
        ASSERT_FALSE(prepared.ok());
        EXPECT_EQ(prepared.error()->file, running_program_path());
    }
    // The targets built without a viewer say how to build it.
    const Target* windows = targets.find("windows");
    ASSERT_NE(windows, nullptr);
    EXPECT_NE(windows->layout().error()->reason.find("built without the Windows viewer"), std::string::npos);
    EXPECT_EQ(targets.find("host"), targets.find("linux-x86_64"));
}

// pack and check go one way: the same fault, the same words, the same file.
TEST(Targets, PackAndCheckReportAFaultAlike)
{
    TempDir dir;
    write_whole_file(dir.file("bad.txt"), "one\ntw\ro\n");
    const ProgramRun packed =
        run_mkselfdoc("pack " + quoted(dir.file("bad.txt")) + " -o " + quoted(dir.file("out")));
    const ProgramRun checked = run_mkselfdoc("check " + quoted(dir.file("bad.txt")));
    EXPECT_EQ(packed.status, 1);
    EXPECT_EQ(checked.status, 1);
    const std::string place = dir.file("bad.txt") + ":2:3: ";
    EXPECT_EQ(packed.err.rfind("mkselfdoc: " + place, 0), 0U) << packed.err;
    EXPECT_EQ(checked.err.rfind(place + "error: ", 0), 0U) << checked.err;
    EXPECT_EQ(packed.err.substr(packed.err.find(place) + place.size()),
              checked.err.substr(checked.err.find("error: ") + 7));
}

} // namespace
} // namespace selfdoc
