// The writable memory of a loaded module (every section the loader maps
// writable: records, state cells, the import slots), as it was at load, and
// which bits of it anyone may change afterwards. Everything not allowed must
// keep its load-time value for as long as the module is loaded.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace test {

// A 4-byte word that changed where nothing may change.
struct WordChange {
    uint32_t offset;  // from the module's base
    uint32_t before;
    uint32_t after;
};

class ModuleMemory {
public:
    explicit ModuleMemory(HMODULE module);

    const uint8_t* base() const { return base_; }
    // Whether [address, address + size) lies inside one watched section.
    bool Holds(const void* address, size_t size) const;

    // Every bit of [address, address + size) may change.
    void Allow(const void* address, size_t size);
    // The given bits of the 32-bit word at address may change.
    void AllowBits(const void* address, uint32_t bits);

    // Words that differ from the snapshot in a bit nobody may change.
    std::vector<WordChange> Changes() const;
    // The memory as it is now becomes the snapshot changes are measured from.
    void Resnapshot();
    // The word at this offset from the base as the snapshot holds it.
    uint32_t SnapshotWord(uint32_t offset) const;
    // Offsets from the base of every snapshot byte that differs from other's,
    // for two loads of one module at the same base.
    std::vector<uint32_t> DifferencesFrom(const ModuleMemory& other) const;

private:
    struct Section {
        uint32_t offset;  // from the base, page-aligned
        size_t size;      // a multiple of 4
        std::vector<uint8_t> snapshot;
        std::vector<uint8_t> allowed;  // per byte, the bits that may change
        bool any_allowed = false;
    };
    Section* SectionOf(const void* address, size_t size);
    const Section* SectionOf(const void* address, size_t size) const;

    const uint8_t* base_;
    std::vector<Section> sections_;
};

std::string Describe(const WordChange& change);

}  // namespace test
