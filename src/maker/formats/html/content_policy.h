// A page's Content-Security-Policy, as the browser enforces the policies
// of the head's <meta http-equiv="Content-Security-Policy"> elements on
// its inline scripts and on compiling WebAssembly.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace selfdoc {

// Why the policies do not let an inline script with this text (and this
// nonce attribute, if any) run; nothing when every policy lets it.
std::optional<std::string> script_refused(std::span<const std::string> policies, std::string_view text,
                                          const std::string* nonce);

// Why the policies do not let a script compile WebAssembly; nothing when
// every policy lets it.
std::optional<std::string> webassembly_refused(std::span<const std::string> policies);

} // namespace selfdoc
