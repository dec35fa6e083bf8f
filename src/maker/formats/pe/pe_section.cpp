#include "maker/formats/pe/pe_section.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "document/viewer_segment.h"
#include "maker/base/little_endian.h"
#include "state/segment.h"

namespace selfdoc {

namespace {

// The fixed places and values of the PE format.
constexpr std::size_t new_header_pointer = 0x3C; // e_lfanew in the MZ header
constexpr std::size_t mz_header_size = 0x40;
constexpr std::uint8_t pe_signature[4] = {'P', 'E', 0, 0};
constexpr std::size_t file_header_size = 20;
constexpr std::uint16_t machine_x86_64 = 0x8664;
constexpr std::uint16_t optional_magic_pe32_plus = 0x20B;
// The optional header of a PE32+ file up to its data directories.
constexpr std::size_t optional_header_fixed_size = 112;
constexpr std::size_t optional_size_of_image = 56;
constexpr std::size_t optional_size_of_headers = 60;
constexpr std::size_t optional_checksum = 64;
constexpr std::size_t optional_directory_count = 108;
constexpr std::size_t data_directory_size = 8;
constexpr std::size_t most_data_directories = 16;
constexpr std::size_t section_header_size = 40;
constexpr std::size_t most_sections = 96; // what the Windows loader takes
constexpr std::uint32_t section_initialized_data = 0x00000040;
constexpr std::uint32_t section_readable = 0x40000000;
constexpr std::uint32_t section_writable = 0x80000000;

// Whether length bytes from offset lie inside bytes.
bool inside(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t length)
{
    return offset <= bytes.size() && bytes.size() - offset >= length;
}

// The offset of the PE signature, when the MZ header points at one.
bool pe_header_offset(std::span<const std::uint8_t> bytes, std::size_t& offset)
{
    if (bytes.size() < mz_header_size || bytes[0] != 'M' || bytes[1] != 'Z')
        return false;
    offset = dword_at(bytes, new_header_pointer);
    return inside(bytes, offset, sizeof pe_signature + file_header_size) &&
           std::equal(pe_signature, pe_signature + sizeof pe_signature,
                      bytes.begin() + static_cast<long>(offset));
}

struct SectionHeader {
    std::uint32_t virtual_size = 0;
    std::uint32_t virtual_address = 0;
    std::uint32_t raw_size = 0;
    std::uint32_t raw_offset = 0;
    std::uint32_t characteristics = 0;
};

SectionHeader section_at(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    return SectionHeader{dword_at(bytes, offset + 8), dword_at(bytes, offset + 12),
                         dword_at(bytes, offset + 16), dword_at(bytes, offset + 20),
                         dword_at(bytes, offset + 36)};
}

bool names_segment_section(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    // The name is 8 bytes, padded with NULs; ".selfdoc" fills them all.
    char name[9] = {};
    std::memcpy(name, bytes.data() + offset, 8);
    return std::strcmp(name, viewer_segment_section) == 0;
}

// A file that is no selfdoc viewer at all, or one for another machine.
Error refused(const char* why)
{
    return Error::because(why);
}

// A Windows program that could not run as it is, or carries a damaged document.
Error damaged(const std::string& why)
{
    return Error::because("is a damaged Windows program: " + why);
}

constexpr std::uint32_t section_code = 0x00000020;
constexpr std::uint32_t section_executable = 0x20000000;
constexpr std::size_t optional_entry_point = 16;

struct Range {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
};

bool overlap(Range a, Range b)
{
    return a.begin < b.end && b.begin < a.end;
}

// Every section's bytes in the file and its place in memory: inside the
// file and the image, none overlapping another; and the entry point in a
// section of code.
Result<Done> check_sections(std::span<const std::uint8_t> program, std::size_t table, std::size_t count,
                            std::size_t optional)
{
    const std::uint64_t image_size = dword_at(program, optional + optional_size_of_image);
    const std::uint32_t entry = dword_at(program, optional + optional_entry_point);
    std::vector<Range> raws;
    std::vector<Range> virtuals;
    bool entry_in_code = false;
    for (std::size_t i = 0; i < count; ++i) {
        const SectionHeader section = section_at(program, table + i * section_header_size);
        const Range raw{section.raw_offset, std::uint64_t{section.raw_offset} + section.raw_size};
        const Range memory{section.virtual_address, std::uint64_t{section.virtual_address} +
                                                        std::max(section.virtual_size, section.raw_size)};
        if (section.raw_size != 0 && raw.end > program.size())
            return damaged("section " + std::to_string(i + 1) + " runs past the end of the file");
        if (memory.end > image_size)
            return damaged("section " + std::to_string(i + 1) + " lies outside the program's image");
        for (std::size_t j = 0; j < raws.size(); ++j) {
            if (section.raw_size != 0 && overlap(raw, raws[j]))
                return damaged("sections " + std::to_string(j + 1) + " and " + std::to_string(i + 1) +
                               " overlap in the file");
            if (overlap(memory, virtuals[j]))
                return damaged("sections " + std::to_string(j + 1) + " and " + std::to_string(i + 1) +
                               " overlap in memory");
        }
        raws.push_back(section.raw_size != 0 ? raw : Range{});
        virtuals.push_back(memory);
        const bool code = (section.characteristics & (section_code | section_executable)) != 0;
        if (code && entry >= section.virtual_address &&
            entry < std::uint64_t{section.virtual_address} + section.virtual_size)
            entry_in_code = true;
    }
    if (!entry_in_code)
        return damaged("its entry point lies outside its code");
    return Done{};
}

// The one document section's header.
Result<SectionHeader> find_section(std::span<const std::uint8_t> program, std::size_t table,
                                   std::size_t count)
{
    std::size_t found = 0;
    SectionHeader section;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = table + i * section_header_size;
        if (!names_segment_section(program, at))
            continue;
        section = section_at(program, at);
        ++found;
    }
    if (found == 0)
        return refused("not a selfdoc viewer (no document section)");
    if (found > 1)
        return damaged("the program has more than one document section");
    return section;
}

} // namespace

bool claims_pe_program(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= mz_header_size && bytes[0] == 'M' && bytes[1] == 'Z' &&
           dword_at(bytes, new_header_pointer) != 0;
}

Result<PeSegment> find_pe_segment(std::span<const std::uint8_t> program)
{
    std::size_t pe = 0;
    if (!pe_header_offset(program, pe))
        return damaged("no PE header at the place its MZ header names");
    const std::size_t file_header = pe + sizeof pe_signature;
    if (word_at(program, file_header) != machine_x86_64)
        return refused("a Windows program for another machine than x86-64");
    const std::size_t section_count = word_at(program, file_header + 2);
    const std::size_t optional_size = word_at(program, file_header + 16);
    const std::size_t optional = file_header + file_header_size;
    if (optional_size < optional_header_fixed_size || !inside(program, optional, optional_size) ||
        word_at(program, optional) != optional_magic_pe32_plus)
        return damaged("the optional header is damaged (not a PE32+ header of its size)");
    // The data directories fill the rest of the optional header.
    const std::uint32_t directories = dword_at(program, optional + optional_directory_count);
    if (directories > most_data_directories ||
        optional_size != optional_header_fixed_size + directories * data_directory_size)
        return damaged("the optional header is damaged (not a PE32+ header of its size)");
    if (section_count == 0 || section_count > most_sections)
        return damaged("the section table is damaged (no sections, or too many)");
    const std::size_t table = optional + optional_size;
    if (!inside(program, table, section_count * section_header_size))
        return damaged("the section table is cut short");
    if (const auto sections = check_sections(program, table, section_count, optional); !sections.ok())
        return sections.failure();
    const auto found = find_section(program, table, section_count);
    if (!found.ok())
        return found.failure();
    const SectionHeader& section = found.value();
    if (section.virtual_size != segment_size || section.raw_size < segment_size ||
        !inside(program, section.raw_offset, segment_size))
        return damaged("the document section has the wrong size or place");
    const std::uint32_t data = section_initialized_data | section_readable | section_writable;
    if ((section.characteristics & data) != data)
        return damaged("the document section is not writable data");
    const std::uint64_t image_end = std::uint64_t{section.virtual_address} + section.virtual_size;
    if (section.raw_offset < dword_at(program, optional + optional_size_of_headers) ||
        image_end > dword_at(program, optional + optional_size_of_image))
        return damaged("the document section lies outside the program's image");
    const std::size_t checksum_offset = optional + optional_checksum;
    const std::uint32_t checksum = dword_at(program, checksum_offset);
    if (checksum != 0 && checksum != pe_checksum(program, checksum_offset))
        return damaged("the PE checksum does not match the file (the program is damaged)");
    const auto* signature = program.data() + section.raw_offset + signature_address;
    if (!std::equal(signature, signature + signature_length, segment_signature))
        return damaged("the document section carries no selfdoc segment");
    return PeSegment{SectionPlace{section.raw_offset, segment_size}, checksum_offset};
}

std::uint32_t pe_checksum(std::span<const std::uint8_t> program, std::size_t checksum_offset)
{
    std::uint64_t sum = 0;
    for (std::size_t at = 0; at < program.size(); at += 2) {
        std::uint32_t word = program[at];
        if (at + 1 < program.size())
            word |= static_cast<std::uint32_t>(program[at + 1]) << 8;
        if (at >= checksum_offset && at < checksum_offset + 4)
            word = 0;
        sum += word;
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint32_t>(sum + program.size());
}

} // namespace selfdoc
