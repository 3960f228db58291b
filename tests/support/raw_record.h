// Reads a loaded module's records at raw byte offsets, as the simulator does,
// so that a layout fault in the frame's own definitions cannot hide.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace test {

struct Raw {
    const uint8_t* base;

    explicit Raw(const void* address) : base(static_cast<const uint8_t*>(address)) {}
    uint32_t u32(size_t offset) const {
        uint32_t v;
        std::memcpy(&v, base + offset, 4);
        return v;
    }
    int32_t s32(size_t offset) const { return int32_t(u32(offset)); }
    double f64(size_t offset) const {
        double v;
        std::memcpy(&v, base + offset, 8);
        return v;
    }
    const uint8_t* ptr(size_t offset) const { return reinterpret_cast<const uint8_t*>(uintptr_t(u32(offset))); }
    Raw at(size_t offset) const { return Raw(ptr(offset)); }
    std::string cstr(size_t offset) const { return reinterpret_cast<const char*>(ptr(offset)); }
    std::string chars(size_t offset, size_t size) const {
        return std::string(reinterpret_cast<const char*>(base + offset),
                           strnlen(reinterpret_cast<const char*>(base + offset), size));
    }
};

inline uint32_t Address(const void* p) { return uint32_t(reinterpret_cast<uintptr_t>(p)); }

// One expected field of a record: a word, or a double.
struct Field {
    const char* name;
    size_t offset;
    enum Kind { kWord, kDouble, kBytes } kind;
    uint64_t word;  // kWord: the expected 32-bit value (signed values as their bits)
    double real;    // kDouble
    size_t size;    // kBytes: that many bytes equal to `bytes`
    std::string bytes;
};

inline Field Word(const char* name, size_t offset, uint32_t value) {
    return {name, offset, Field::kWord, value, 0, 4, {}};
}
inline Field Pointer(const char* name, size_t offset, const void* value) { return Word(name, offset, Address(value)); }
inline Field Real(const char* name, size_t offset, double value) {
    return {name, offset, Field::kDouble, 0, value, 8, {}};
}
inline Field Bytes(const char* name, size_t offset, std::string bytes, size_t size) {
    bytes.resize(size, '\0');
    return {name, offset, Field::kBytes, 0, 0, size, bytes};
}

// Checks every listed field, and that every byte of the record not listed is zero.
inline void ExpectRecord(const char* record, const void* address, size_t size, const std::vector<Field>& fields) {
    Raw raw(address);
    std::vector<bool> listed(size, false);
    for (const Field& f : fields) {
        SCOPED_TRACE(std::string(record) + "." + f.name);
        ASSERT_LE(f.offset + f.size, size);
        for (size_t i = 0; i < f.size; ++i) listed[f.offset + i] = true;
        switch (f.kind) {
        case Field::kWord:
            EXPECT_EQ(raw.u32(f.offset), uint32_t(f.word)) << "at offset 0x" << std::hex << f.offset;
            break;
        case Field::kDouble: EXPECT_EQ(raw.f64(f.offset), f.real) << "at offset 0x" << std::hex << f.offset; break;
        case Field::kBytes:
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(raw.base + f.offset), f.size), f.bytes);
            break;
        }
    }
    for (size_t i = 0; i < size; ++i)
        if (!listed[i]) {
            EXPECT_EQ(raw.base[i], 0) << record << ": byte at offset 0x" << std::hex << i << " is not zero";
        }
}

}  // namespace test
