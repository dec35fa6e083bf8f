#include "maker/front/target_document.h"

#include "maker/files/running_program.h"

namespace selfdoc {

Error explained(const Failure& failure, const Target& target)
{
    if (const Error* error = std::get_if<Error>(&failure))
        return *error;
    const TooLarge& too_large = std::get<TooLarge>(failure);
    return Error::about(too_large.file, too_large_reason(too_large, target.program_words()));
}

Result<PreparedDocument> prepare_for_target(const DocumentOptions& options, const Target& target,
                                            const Targets& targets, Findings* found_too_large)
{
    const Result<SegmentLayout>& layout = target.layout();
    if (!layout.ok())
        return layout.error()->in_file(running_program_path());
    const Result<Done> large = target.large_layout();
    if (options.layout == BlockLayout::large && !large.ok())
        return Error::because("--layout large: " + large.error()->reason);
    auto prepared =
        prepare_document(options, layout.value(), large.ok(), targets.document_read_limit(), found_too_large);
    if (!prepared.ok())
        return explained(prepared.failure(), target);
    return prepared;
}

} // namespace selfdoc
