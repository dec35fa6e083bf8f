// The programs mkselfdoc writes: one target a row, each made by its
// format's home from the viewer mkselfdoc carries for it. A new target is
// a new home and one line in built_in_targets.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "maker/base/result.h"
#include "maker/formats/target.h"

namespace selfdoc {

// The target of a command that names none, and another name for it: the
// Linux viewer of the machine mkselfdoc runs on.
inline constexpr std::string_view host_target = "host";

// The viewers a mkselfdoc carries, each empty when it was built without.
struct CarriedViewers {
    Bytes linux_x86_64; // the Linux terminal viewers
    Bytes linux_arm64;
    Bytes dos;         // the DOS viewer's load module
    Bytes windows;     // the Windows console viewer
    Bytes html_module; // the browser viewer's WebAssembly module
    Bytes html_script; // and the script and style of its page
    Bytes html_style;
};

class Targets {
public:
    // host_name: the row that "host" names.
    Targets(std::vector<std::unique_ptr<Target>> rows, std::string_view host_name);

    // A target by its name, "host" among them.
    [[nodiscard]] const Target* find(std::string_view name) const;
    [[nodiscard]] const Target& host() const;
    // Every target, in the order of the rows.
    [[nodiscard]] std::vector<const Target*> all() const;
    // The names, for messages: "linux-x86_64, linux-arm64 or dos".
    [[nodiscard]] std::string names() const;
    // The names a command line may give: "host, linux-x86_64, ... or dos".
    [[nodiscard]] std::string names_with_host() const;
    // The target whose programs a file claims to be; none for others.
    [[nodiscard]] const Target* claimed_by(Bytes program) const;
    // The most bytes a document input can need for any target carried:
    // three times the largest room (a code page 437 glyph takes up to three
    // bytes of UTF-8) and a byte order mark.
    [[nodiscard]] std::size_t document_read_limit() const { return m_document_read_limit; }
    // The largest program this mkselfdoc can write for any target it carries.
    [[nodiscard]] std::size_t program_read_limit() const { return m_program_read_limit; }

private:
    std::vector<std::unique_ptr<Target>> m_rows;
    std::string_view m_host;
    std::size_t m_document_read_limit = 0;
    std::size_t m_program_read_limit = 0;
};

// The Linux target names by machine.
inline constexpr std::string_view linux_x86_64_target = "linux-x86_64";
inline constexpr std::string_view linux_arm64_target = "linux-arm64";

// The targets of this mkselfdoc with the viewers it carries; host_name is
// the Linux target of the machine it was built for.
Targets built_in_targets(const CarriedViewers& viewers, std::string_view host_name);

// "the document needs N bytes of block for its B bytes in L lines, but
// PROGRAM has room for R": the words every target shares.
std::string too_large_reason(const TooLarge& document, std::string_view program);

} // namespace selfdoc
