#include "maker/front/packed_program.h"

#include "maker/files/file_bytes.h"

namespace selfdoc {

Result<PackedDocument> read_packed_program(const std::string& path, const Targets& targets)
{
    const std::string file = file_display_name(path);
    const std::size_t limit = targets.program_read_limit();
    const auto bytes = read_file_bytes(path, limit);
    if (!bytes.ok())
        return bytes.failure();
    if (bytes.value().size() > limit)
        return Error::about(
            file, "has more than " + std::to_string(limit) +
                      " bytes, more than any program this mkselfdoc writes, and is not read further");
    const Target* target = targets.claimed_by(bytes.value());
    if (target == nullptr)
        return Error::about(file, "is not a selfdoc viewer of any target (" + targets.names() + ")");
    auto document = target->read(bytes.value());
    if (!document.ok())
        return in_file(document.failure(), file);
    document.value().target = target->name();
    return document;
}

} // namespace selfdoc
