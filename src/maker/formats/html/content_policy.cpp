#include "maker/formats/html/content_policy.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "maker/web/base64.h"
#include "maker/web/sha256.h"

namespace selfdoc {

namespace {

bool is_space(char c)
{
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowered(std::string_view text)
{
    std::string low(text);
    std::transform(low.begin(), low.end(), low.begin(), lower);
    return low;
}

std::vector<std::string_view> words(std::string_view text)
{
    std::vector<std::string_view> found;
    for (std::size_t at = 0; at < text.size();) {
        if (is_space(text[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && !is_space(text[end]))
            ++end;
        found.push_back(text.substr(at, end - at));
        at = end;
    }
    return found;
}

// The sources of the first directive of policy named one of names, tried
// in turn (the more specific first); nothing when it has none of them.
std::optional<std::vector<std::string_view>> sources(std::string_view policy,
                                                     std::initializer_list<std::string_view> names)
{
    for (const std::string_view name : names) {
        for (std::size_t at = 0; at <= policy.size();) {
            std::size_t end = policy.find(';', at);
            if (end == std::string_view::npos)
                end = policy.size();
            std::vector<std::string_view> directive = words(policy.substr(at, end - at));
            at = end + 1;
            if (directive.empty() || lowered(directive.front()) != name)
                continue;
            directive.erase(directive.begin());
            return directive;
        }
    }
    return std::nullopt;
}

bool has_keyword(const std::vector<std::string_view>& list, std::string_view keyword)
{
    return std::any_of(list.begin(), list.end(),
                       [keyword](std::string_view source) { return lowered(source) == keyword; });
}

// A 'sha256-', 'sha384-', 'sha512-' or 'nonce-' source's value; empty for other sources.
std::string_view prefixed(std::string_view source, std::string_view prefix)
{
    if (source.size() < prefix.size() + 2 || source.front() != '\'' || source.back() != '\'')
        return {};
    if (lowered(source.substr(1, prefix.size())) != prefix)
        return {};
    return source.substr(1 + prefix.size(), source.size() - prefix.size() - 2);
}

// Hash sources may be written in base64url too.
std::string as_base64(std::string_view value)
{
    std::string text(value);
    std::replace(text.begin(), text.end(), '-', '+');
    std::replace(text.begin(), text.end(), '_', '/');
    return text;
}

} // namespace

std::optional<std::string> script_refused(std::span<const std::string> policies, std::string_view text,
                                          const std::string* nonce)
{
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    const std::string digest = base64_encoded(sha256(bytes));
    for (const std::string& policy : policies) {
        const auto list = sources(policy, {"script-src-elem", "script-src", "default-src"});
        if (!list)
            continue;
        bool hashes_or_nonces = false;
        bool allowed = false;
        for (const std::string_view source : *list) {
            const std::string_view hash = prefixed(source, "sha256-");
            const std::string_view given_nonce = prefixed(source, "nonce-");
            hashes_or_nonces = hashes_or_nonces || !hash.empty() || !given_nonce.empty() ||
                               !prefixed(source, "sha384-").empty() || !prefixed(source, "sha512-").empty();
            allowed = allowed || (!hash.empty() && as_base64(hash) == digest) ||
                      (!given_nonce.empty() && nonce != nullptr && *nonce == given_nonce);
        }
        if (!allowed && !hashes_or_nonces && has_keyword(*list, "'unsafe-inline'") &&
            !has_keyword(*list, "'strict-dynamic'"))
            allowed = true;
        if (!allowed)
            return "its Content-Security-Policy does not allow its script (whose hash is 'sha256-" + digest +
                   "')";
    }
    return std::nullopt;
}

std::optional<std::string> webassembly_refused(std::span<const std::string> policies)
{
    for (const std::string& policy : policies) {
        const auto list = sources(policy, {"script-src", "default-src"});
        if (list && !has_keyword(*list, "'wasm-unsafe-eval'") && !has_keyword(*list, "'unsafe-eval'"))
            return "its Content-Security-Policy does not let its script compile WebAssembly (it has no "
                   "'wasm-unsafe-eval')";
    }
    return std::nullopt;
}

} // namespace selfdoc
