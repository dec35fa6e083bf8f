#include "maker/elf_section.h"

#include <algorithm>
#include <cstring>
#include <elf.h>

#include "document/viewer_segment.h"
#include "state/segment.h"

namespace selfdoc {

namespace {

template <typename T> bool read_at(std::span<const std::uint8_t> bytes, std::size_t offset, T& value)
{
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T))
        return false;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return true;
}

} // namespace

bool find_segment_section(std::span<const std::uint8_t> executable, SectionPlace& place, std::string& error)
{
    Elf64_Ehdr header{};
    if (!read_at(executable, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB) {
        error = "not a 64-bit ELF executable";
        return false;
    }
    if (header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shstrndx == SHN_UNDEF) {
        error = "the executable has no section table";
        return false;
    }
    Elf64_Shdr names{};
    if (!read_at(executable, header.e_shoff + std::size_t{header.e_shstrndx} * sizeof(Elf64_Shdr), names)) {
        error = "the section table is cut short";
        return false;
    }
    const std::size_t wanted = std::strlen(viewer_segment_section);
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr section{};
        if (!read_at(executable, header.e_shoff + i * sizeof(Elf64_Shdr), section)) {
            error = "the section table is cut short";
            return false;
        }
        const std::size_t name_at = names.sh_offset + section.sh_name;
        if (name_at >= executable.size() || executable.size() - name_at <= wanted ||
            std::memcmp(executable.data() + name_at, viewer_segment_section, wanted + 1) != 0)
            continue;
        if (section.sh_type != SHT_PROGBITS || section.sh_size != segment_size ||
            section.sh_offset > executable.size() || executable.size() - section.sh_offset < segment_size) {
            error = "the document section has the wrong size or place";
            return false;
        }
        const auto* signature = executable.data() + section.sh_offset + signature_address;
        if (!std::equal(signature, signature + signature_length, segment_signature)) {
            error = "the document section carries no selfdoc segment";
            return false;
        }
        place = SectionPlace{section.sh_offset, section.sh_size};
        return true;
    }
    error = "not a selfdoc viewer (no document section)";
    return false;
}

} // namespace selfdoc
