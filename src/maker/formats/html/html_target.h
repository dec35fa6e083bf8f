// The HTML target: one self-contained page holding the browser viewer,
// the page's script and style, and the pieces of the segment.
#pragma once

#include <memory>

#include "maker/formats/html/html_page.h"
#include "maker/formats/target.h"

namespace selfdoc {

// parts: what mkselfdoc carries for a page; its module is empty when
// mkselfdoc was built without the browser viewer.
std::unique_ptr<Target> html_target(const PageParts& parts);

} // namespace selfdoc
