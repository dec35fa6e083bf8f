#include "maker/formats/elf/elf_section.h"

#include <algorithm>
#include <cstring>
#include <elf.h>
#include <string>

#include "document/viewer_segment.h"
#include "state/segment.h"

namespace selfdoc {

namespace {

// Whether count records of size bytes starting at offset lie in a file of
// file_size bytes, without an overflow on the way.
bool fits(std::size_t file_size, std::uint64_t offset, std::uint64_t count, std::size_t size)
{
    return offset <= file_size && count <= (file_size - offset) / size;
}

template <typename T> bool read_at(std::span<const std::uint8_t> bytes, std::uint64_t offset, T& value)
{
    if (!fits(bytes.size(), offset, 1, sizeof(T)))
        return false;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return true;
}

Error damaged(const std::string& what)
{
    return Error::because("the executable is damaged: " + what);
}

Result<Elf64_Ehdr> read_elf_header(std::span<const std::uint8_t> executable)
{
    Elf64_Ehdr header{};
    if (!read_at(executable, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB)
        return Error::because("not a 64-bit ELF executable");
    if (header.e_shoff == 0 || header.e_shnum == 0 || header.e_shstrndx == SHN_UNDEF)
        return Error::because("the executable has no section table");
    if (header.e_shentsize != sizeof(Elf64_Shdr))
        return damaged("its section table entries have " + std::to_string(header.e_shentsize) +
                       " bytes, not " + std::to_string(sizeof(Elf64_Shdr)));
    if (!fits(executable.size(), header.e_shoff, header.e_shnum, sizeof(Elf64_Shdr)))
        return damaged("its section table (" + std::to_string(header.e_shnum) + " entries at offset " +
                       std::to_string(header.e_shoff) + ") reaches past the end of the file");
    if (header.e_shstrndx >= header.e_shnum)
        return damaged("its section names are in section " + std::to_string(header.e_shstrndx) + " of " +
                       std::to_string(header.e_shnum));
    return header;
}

Elf64_Shdr section_at(std::span<const std::uint8_t> executable, const Elf64_Ehdr& header, std::size_t index)
{
    Elf64_Shdr section{};
    // The table was checked to lie in the file.
    std::memcpy(&section, executable.data() + header.e_shoff + index * sizeof(Elf64_Shdr), sizeof section);
    return section;
}

// Whether the section is named name, the names lying in the checked names.
bool named(std::span<const std::uint8_t> names, const Elf64_Shdr& section, const char* name)
{
    const std::size_t length = std::strlen(name) + 1;
    return section.sh_name < names.size() && names.size() - section.sh_name >= length &&
           std::memcmp(names.data() + section.sh_name, name, length) == 0;
}

Result<SectionPlace> check_segment_section(std::span<const std::uint8_t> executable,
                                           const Elf64_Shdr& section)
{
    if (section.sh_type != SHT_PROGBITS || section.sh_size != segment_size)
        return damaged("its document section has " + std::to_string(section.sh_size) + " bytes, not " +
                       std::to_string(segment_size));
    if (!fits(executable.size(), section.sh_offset, 1, segment_size))
        return damaged("its document section reaches past the end of the file");
    const auto* signature = executable.data() + section.sh_offset + signature_address;
    if (!std::equal(signature, signature + signature_length, segment_signature))
        return Error::because("the document section carries no selfdoc segment");
    return SectionPlace{section.sh_offset, section.sh_size};
}

} // namespace

bool is_elf_file_for(std::span<const std::uint8_t> bytes, std::uint16_t machine)
{
    Elf64_Ehdr header{};
    return is_elf_file(bytes) && read_at(bytes, 0, header) && header.e_ident[EI_CLASS] == ELFCLASS64 &&
           header.e_ident[EI_DATA] == ELFDATA2LSB && header.e_machine == machine;
}

bool is_elf_file(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= SELFMAG && std::memcmp(bytes.data(), ELFMAG, SELFMAG) == 0;
}

Result<SectionPlace> find_segment_section(std::span<const std::uint8_t> executable)
{
    const auto header = read_elf_header(executable);
    if (!header.ok())
        return header.failure();
    const Elf64_Shdr names_section = section_at(executable, header.value(), header.value().e_shstrndx);
    if (!fits(executable.size(), names_section.sh_offset, names_section.sh_size, 1))
        return damaged("its section names reach past the end of the file");
    const auto names = executable.subspan(names_section.sh_offset, names_section.sh_size);
    for (std::size_t i = 0; i < header.value().e_shnum; ++i) {
        const Elf64_Shdr section = section_at(executable, header.value(), i);
        if (named(names, section, viewer_segment_section))
            return check_segment_section(executable, section);
    }
    return Error::because("not a selfdoc viewer (no document section)");
}

} // namespace selfdoc
