// Where pack writes a program when no -o names it: beside the input, under
// the name the target's programs usually have (notes.txt gives notes,
// NOTES.EXE, notes.html).
#pragma once

#include <string>

#include "maker/formats/target.h"

namespace selfdoc {

// "notes" of "docs/notes.txt": the file name without its directory and
// its last extension (a name that starts with its only dot keeps it).
std::string document_stem(const std::string& input);

// The path of target's program for the input: its directory, the usual name.
std::string usual_output(const std::string& input, const Target& target);

// The file name of a path, without its directory.
std::string file_name_of(const std::string& path);

} // namespace selfdoc
