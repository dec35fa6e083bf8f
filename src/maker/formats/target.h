// What every program format mkselfdoc writes offers the commands: one
// target is one kind of program, made from the viewer mkselfdoc carries
// for it and read back from a file of that kind. Each format's home makes
// its targets; the command front lists them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "maker/base/result.h"
#include "maker/codec/block_builder.h"
#include "maker/codec/packed_viewer.h"
#include "maker/pipeline/prepared_document.h"

namespace selfdoc {

using Bytes = std::span<const std::uint8_t>;

class Target {
public:
    Target(std::string_view name, bool executable) : m_name(name), m_executable(executable) {}
    virtual ~Target() = default;
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    // As --target names it.
    [[nodiscard]] std::string_view name() const { return m_name; }
    // Whether its programs are marked executable where they are written.
    [[nodiscard]] bool executable() const { return m_executable; }

    // Where the carried viewer keeps the title row and the block, read
    // once; the error says why this mkselfdoc cannot write the target (it
    // was built without the viewer, or carries a damaged one) and names
    // no file.
    [[nodiscard]] virtual const Result<SegmentLayout>& layout() const = 0;
    // How the refusal of a document too large names the program: "the
    // viewer", "a DOS program", "a page".
    [[nodiscard]] virtual std::string_view program_words() const = 0;
    // The program that shows image, built with layout(), which holds, and
    // the options of the pack that asked for it (a page's language).
    [[nodiscard]] virtual Result<std::vector<std::uint8_t>> write(const SegmentImage& image,
                                                                  const DocumentOptions& options) const = 0;
    // The most bytes a program of the target can have; 0 when it is not carried.
    [[nodiscard]] virtual std::size_t largest_program() const = 0;
    // Whether a file claims to be one of the target's programs: its reader
    // then gives the document or says what is wrong with it.
    [[nodiscard]] virtual bool claims(Bytes program) const = 0;
    // The document such a program shows, read the way the program itself
    // finds it, every size and place checked. The error names no file.
    [[nodiscard]] virtual Result<PackedDocument> read(Bytes program) const = 0;
    // The file name its programs usually have, made from the stem of the
    // document's name ("notes" of notes.txt): "notes", "NOTES.EXE",
    // "notes.html".
    [[nodiscard]] virtual std::string usual_name(std::string_view stem) const = 0;
    // Why a program of the target is poorly named file_name (a name without
    // a directory), for a warning; none when the name suits it.
    [[nodiscard]] virtual std::optional<std::string> name_doubt(std::string_view file_name) const = 0;

private:
    std::string_view m_name;
    bool m_executable;
};

// "it carries a damaged TARGET viewer (reason)": the layout error of a
// carried viewer that does not read as its format says, which the front
// lays at the door of the mkselfdoc installation.
Error damaged_carried_viewer(std::string_view target, const Error& reason);

// Whether a file name ends in the extension (".exe"), letters of any case.
bool has_extension(std::string_view file_name, std::string_view extension);

} // namespace selfdoc
