#include "maker/web/wasm_module.h"

#include <wabt/binary-reader-ir.h>
#include <wabt/binary-reader.h>
#include <wabt/feature.h>
#include <wabt/ir.h>
#include <wabt/validator.h>

#include <cstdio>

namespace selfdoc {

namespace {

WasmKind kind_of(wabt::ExternalKind kind)
{
    switch (kind) {
    case wabt::ExternalKind::Func:
        return WasmKind::function;
    case wabt::ExternalKind::Table:
        return WasmKind::table;
    case wabt::ExternalKind::Memory:
        return WasmKind::memory;
    case wabt::ExternalKind::Global:
        return WasmKind::global;
    case wabt::ExternalKind::Tag:
        return WasmKind::tag;
    }
    return WasmKind::tag;
}

Error refused(const wabt::Errors& errors)
{
    if (errors.empty())
        return Error::because("it could not be decoded");
    const wabt::Error& first = errors.front();
    char offset[32];
    std::snprintf(offset, sizeof offset, "0x%zX", first.loc.offset);
    return Error::because(first.message + " (at byte " + offset + " of the module)");
}

} // namespace

Result<WasmInterface> validated_wasm_module(std::span<const std::uint8_t> module)
{
    // The features every current browser enables, as the validator's
    // defaults are; a custom section's contents do not stop a browser.
    const wabt::Features features;
    const wabt::ReadBinaryOptions options(features, nullptr, false, true, false);
    wabt::Errors errors;
    wabt::Module read;
    if (wabt::Failed(wabt::ReadBinaryIr("module", module.data(), module.size(), options, &errors, &read)))
        return refused(errors);
    if (wabt::Failed(wabt::ValidateModule(&read, &errors, wabt::ValidateOptions(features))))
        return refused(errors);
    WasmInterface interface;
    for (const wabt::Import* import : read.imports)
        interface.imports.push_back({import->module_name, import->field_name, kind_of(import->kind())});
    for (const wabt::Export* exported : read.exports)
        interface.exports.push_back({exported->name, kind_of(exported->kind)});
    return interface;
}

} // namespace selfdoc
