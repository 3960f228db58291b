/*
 * Finds the symbol file next to a module, checks that it was written for that very build, and
 * turns an offset in the module into readable text. DescribeModuleOffset gives the bare offset
 * when no such file exists; otherwise ReadSymbolsBeside limits the size, parses the text, then
 * hashes the module's file and compares the result with the digest the symbol file carries. A step
 * that fails there comes back as a Failure, which DescribeModuleOffset folds into its text instead
 * of passing on.
 */
#include "symbol_file.h"

#include <windows.h>
#include <bcrypt.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "path_names.h"
#include "text_file.h"
#include "text_utilities.h"

namespace host {

namespace {

// Far beyond the largest module's file (a few kilobytes for each
// kilobyte of code): a bigger one is not read at all.
constexpr uintmax_t kLargestSymbolFile = 16u << 20;

// The SHA-256 of the bytes in lowercase hexadecimal, as the build writes
// it into the symbol file; "" if the system will not make it.
std::string Sha256(const std::string& bytes) {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0))) return "";
    BCRYPT_HASH_HANDLE hash = nullptr;
    UCHAR digest[32];
    // Each step runs only if the one before it succeeded. With no buffer given for the hash object
    // BCrypt allocates one itself, so the handle must be destroyed, and that before its provider
    // is closed.
    bool made = BCRYPT_SUCCESS(BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0)) &&
                BCRYPT_SUCCESS(BCryptHashData(hash, PUCHAR(bytes.data()), ULONG(bytes.size()), 0)) &&
                BCRYPT_SUCCESS(BCryptFinishHash(hash, digest, sizeof digest, 0));
    if (hash) BCryptDestroyHash(hash);
    BCryptCloseAlgorithmProvider(algorithm, 0);
    if (!made) return "";
    std::string text;
    for (UCHAR byte : digest) {
        // Two digits and the terminating zero. The leading zero is kept, so a byte of 10 gives
        // "0a" and the whole digest 64 characters.
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

}  // namespace

std::string SymbolFileBeside(const std::string& module_path) {
    const size_t name_start = module_path.size() - FileName(module_path).size();
    const size_t dot = module_path.rfind('.');
    // A dot counts only after the first character of the file name. In "C:\my.gauges\OILT" the
    // last dot belongs to the directory, so nothing is cut and the result is
    // "C:\my.gauges\OILT.sym".
    const size_t stem_end = dot != std::string::npos && dot > name_start ? dot : module_path.size();
    return module_path.substr(0, stem_end) + ".sym";
}

Result<ModuleSymbols> ReadSymbolsBeside(const std::string& module_path) {
    const std::string path = SymbolFileBeside(module_path);
    std::error_code error;
    const uintmax_t size =
        std::filesystem::file_size(std::filesystem::path(std::u8string(path.begin(), path.end())), error);
    if (error) return Failure(FileName(path) + ": " + error.message());
    if (size > kLargestSymbolFile)
        return Failure(FileName(path) + ": larger than " + std::to_string(kLargestSymbolFile >> 20) + " MB");
    Result<std::string> text = ReadTextFile(path);
    if (!text) return std::move(text).error();
    Result<ModuleSymbols> symbols = ParseModuleSymbols(*text);
    if (!symbols) return Failure(FileName(path) + ": " + symbols.message());
    // Names from another build of the module would be wrong names.
    Result<std::string> module = ReadTextFile(module_path);
    if (!module) return std::move(module).error();
    const std::string digest = Sha256(*module);
    // Told apart from a mismatch, since an empty digest would otherwise be reported as another
    // build.
    if (digest.empty()) return Failure(FileName(module_path) + ": the system would not compute its SHA-256");
    if (digest != symbols->module_sha256)
        return Failure(FileName(path) + ": written for another build of " + FileName(module_path));
    return symbols;
}

std::string DescribeModuleOffset(const std::string& module_path, uint32_t offset) {
    std::string text = FileName(module_path) + "+" + Hex(offset);
    std::error_code error;
    const std::string path = SymbolFileBeside(module_path);
    // With an error code passed in, a failed query counts as no file instead of throwing.
    if (!std::filesystem::exists(std::filesystem::path(std::u8string(path.begin(), path.end())), error)) return text;
    Result<ModuleSymbols> symbols = ReadSymbolsBeside(module_path);
    if (!symbols) return text + " (symbols not read: " + Printable(symbols.message()) + ")";
    if (std::optional<SymbolPlace> place = FindSymbol(*symbols, offset)) text += " (" + DescribePlace(*place) + ")";
    return text;
}

}  // namespace host
