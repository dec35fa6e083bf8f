#include "maker/formats/elf/elf_section.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <elf.h>
#include <string>
#include <vector>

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

std::string hex(std::uint64_t value)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

Error damaged(const std::string& what)
{
    return Error::because("is a damaged ELF program: " + what);
}

Result<Elf64_Ehdr> read_elf_header(std::span<const std::uint8_t> executable)
{
    Elf64_Ehdr header{};
    if (!read_at(executable, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB)
        return Error::because("not a 64-bit ELF executable");
    if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0 || header.e_phnum >= PN_XNUM)
        return damaged("its program header table (" + std::to_string(header.e_phnum) + " entries of " +
                       std::to_string(header.e_phentsize) + " bytes) is not one a loader takes");
    if (!fits(executable.size(), header.e_phoff, header.e_phnum, sizeof(Elf64_Phdr)))
        return damaged("its program header table reaches past the end of the file");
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

// The segments the loader maps from the file, each checked to lie in it.
Result<std::vector<Elf64_Phdr>> loaded_segments(std::span<const std::uint8_t> executable,
                                                const Elf64_Ehdr& header)
{
    std::vector<Elf64_Phdr> loads;
    for (std::size_t i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment{};
        // The table was checked to lie in the file.
        std::memcpy(&segment, executable.data() + header.e_phoff + i * sizeof(Elf64_Phdr), sizeof segment);
        if (segment.p_type != PT_LOAD)
            continue;
        if (!fits(executable.size(), segment.p_offset, segment.p_filesz, 1) ||
            segment.p_filesz > segment.p_memsz)
            return damaged("its loaded segment " + std::to_string(i) + " (" +
                           std::to_string(segment.p_filesz) + " bytes at offset " +
                           std::to_string(segment.p_offset) + ") reaches past the end of the file");
        loads.push_back(segment);
    }
    if (loads.empty())
        return damaged("it has no loaded segment");
    return loads;
}

// The loaded segment whose bytes from the file hold [address, address + size).
const Elf64_Phdr* mapping(const std::vector<Elf64_Phdr>& loads, std::uint64_t address, std::uint64_t size)
{
    const auto found = std::find_if(loads.begin(), loads.end(), [&](const Elf64_Phdr& segment) {
        return address >= segment.p_vaddr && address - segment.p_vaddr <= segment.p_filesz &&
               segment.p_filesz - (address - segment.p_vaddr) >= size;
    });
    return found == loads.end() ? nullptr : &*found;
}

Result<Done> check_entry(const std::vector<Elf64_Phdr>& loads, std::uint64_t entry)
{
    const Elf64_Phdr* code = mapping(loads, entry, 1);
    if (code == nullptr || (code->p_flags & PF_X) == 0)
        return damaged("its entry point " + hex(entry) + " lies outside its mapped code");
    return Done{};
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

Result<const Elf64_Shdr*> find_named(std::span<const std::uint8_t> executable, const Elf64_Ehdr& header,
                                     std::vector<Elf64_Shdr>& sections)
{
    const Elf64_Shdr names_section = section_at(executable, header, header.e_shstrndx);
    if (!fits(executable.size(), names_section.sh_offset, names_section.sh_size, 1))
        return damaged("its section names reach past the end of the file");
    const auto names = executable.subspan(names_section.sh_offset, names_section.sh_size);
    const Elf64_Shdr* found = nullptr;
    for (std::size_t i = 0; i < header.e_shnum; ++i)
        sections.push_back(section_at(executable, header, i));
    for (const Elf64_Shdr& section : sections) {
        if (!named(names, section, viewer_segment_section))
            continue;
        if (found != nullptr)
            return damaged("it has more than one document section");
        found = &section;
    }
    if (found == nullptr)
        return Error::because("not a selfdoc viewer (no document section)");
    return found;
}

// The document section as the program reads it: where the loader maps
// the address its code uses, which the section table must agree with.
Result<SectionPlace> check_segment_section(std::span<const std::uint8_t> executable,
                                           const std::vector<Elf64_Phdr>& loads, const Elf64_Shdr& section)
{
    if (section.sh_type != SHT_PROGBITS)
        return damaged("its document section holds no bytes of the file (it is not PROGBITS)");
    if (section.sh_size != segment_size)
        return damaged("its document section has " + std::to_string(section.sh_size) + " bytes, not " +
                       std::to_string(segment_size));
    const Elf64_Phdr* loaded = mapping(loads, section.sh_addr, segment_size);
    if (loaded == nullptr)
        return damaged("no loaded segment maps its document section (at " + hex(section.sh_addr) +
                       ") from the file");
    const std::uint64_t offset = loaded->p_offset + (section.sh_addr - loaded->p_vaddr);
    if (offset != section.sh_offset)
        return damaged("its section table places the document section at offset " + hex(section.sh_offset) +
                       ", but the program maps it from offset " + hex(offset));
    const auto* signature = executable.data() + offset + signature_address;
    if (!std::equal(signature, signature + signature_length, segment_signature))
        return Error::because("the document section carries no selfdoc segment");
    return SectionPlace{offset, segment_size};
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
    const auto loads = loaded_segments(executable, header.value());
    if (!loads.ok())
        return loads.failure();
    if (const auto entry = check_entry(loads.value(), header.value().e_entry); !entry.ok())
        return entry.failure();
    std::vector<Elf64_Shdr> sections;
    const auto section = find_named(executable, header.value(), sections);
    if (!section.ok())
        return section.failure();
    return check_segment_section(executable, loads.value(), *section.value());
}

} // namespace selfdoc
