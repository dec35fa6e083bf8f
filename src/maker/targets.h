// The programs mkselfdoc writes, one row a target: its name, the viewer it
// carries for it, the room that viewer has for a block, how it words a
// document too large, and how a program of it is written and read back.
// A new target is a new row.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "builder/block_builder.h"
#include "builder/result.h"
#include "maker/packed_viewer.h"
#include "maker/prepared_document.h"

namespace selfdoc {

using Bytes = std::span<const std::uint8_t>;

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

struct Target {
    std::string_view name; // as --target names it
    Bytes carried;         // the viewer mkselfdoc carries for it; empty when built without
    bool executable;       // marked executable where it is written
    // Where the carried viewer keeps the title row and the block; the
    // error says why this mkselfdoc cannot write the target.
    Result<SegmentLayout> (*layout)(Bytes carried);
    // The refusal of a document too large, in the target's own words.
    std::string (*too_large)(const TooLarge& document);
    // The program that shows image, built with the carried viewer's layout
    // (a page takes more of what mkselfdoc carries than its module, and the
    // document's language from options).
    Result<std::vector<std::uint8_t>> (*write)(const CarriedViewers& viewers, SegmentLayout layout,
                                               const SegmentImage& image, const DocumentOptions& options);
    // The most bytes a program of the target can have.
    std::size_t (*largest_program)(Bytes carried);
    // Whether a program's first bytes make it one of the target's.
    bool (*recognises)(Bytes program);
    // The document such a program carries, checked before it is trusted.
    Result<PackedDocument> (*read)(Bytes program);
};

class Targets {
public:
    // host_name: the row that "host" names.
    Targets(std::vector<Target> rows, std::string_view host_name, const CarriedViewers& viewers)
        : m_rows(std::move(rows)), m_host(host_name), m_viewers(viewers)
    {
    }

    [[nodiscard]] const CarriedViewers& viewers() const { return m_viewers; }

    // A target by its name, "host" among them.
    [[nodiscard]] const Target* find(std::string_view name) const;
    [[nodiscard]] const Target& host() const;
    // The names, for messages: "linux-x86_64, linux-arm64 or dos".
    [[nodiscard]] std::string names() const;
    // The names a command line may give: "host, linux-x86_64, ... or dos".
    [[nodiscard]] std::string names_with_host() const;
    // The target whose programs start as program does; none for others.
    [[nodiscard]] const Target* reader_of(Bytes program) const;
    // The most bytes a document input can need for any target carried:
    // three times the largest room (a code page 437 glyph takes up to three
    // bytes of UTF-8) and a byte order mark.
    [[nodiscard]] std::size_t document_read_limit() const;
    // The largest program this mkselfdoc can write for any target it carries.
    [[nodiscard]] std::size_t program_read_limit() const;

private:
    std::vector<Target> m_rows;
    std::string_view m_host;
    CarriedViewers m_viewers;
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
