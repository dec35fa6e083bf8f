// WebAssembly modules as a browser compiles them: decoded and validated
// (the sections and their order, every function body's types) with the
// features every browser has (the core of version 1 with bulk memory,
// sign extension, multiple values, reference types, non-trapping
// conversions and SIMD), and what such a module imports and exports.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "maker/base/result.h"

namespace selfdoc {

enum class WasmKind { function, table, memory, global, tag };

struct WasmImport {
    std::string module;
    std::string name;
    WasmKind kind = WasmKind::function;
};

struct WasmExport {
    std::string name;
    WasmKind kind = WasmKind::function;
};

struct WasmInterface {
    std::vector<WasmImport> imports;
    std::vector<WasmExport> exports;
};

// What module imports and exports, when a browser would compile it; else
// why not, in the validator's words, with the offset in the module where
// the fault is.
Result<WasmInterface> validated_wasm_module(std::span<const std::uint8_t> module);

} // namespace selfdoc
