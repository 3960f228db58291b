// The messages the host and a child process of its own (a runner, or a tool
// studying a gauge) hand each other on their shared board: numbers and texts
// one after the other, little-endian as both ends are. A child runs a module
// nobody vouches for, so what it writes is read as hostile: every read is
// bounded by the message, and a message that runs out or claims too much is
// refused whole.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace host {

class MessageWriter {
public:
    MessageWriter() { bytes_.reserve(kUsualBytes); }
    MessageWriter& U32(uint32_t value) { return Bytes(&value, sizeof value); }
    MessageWriter& I32(int32_t value) { return Bytes(&value, sizeof value); }
    MessageWriter& U64(uint64_t value) { return Bytes(&value, sizeof value); }
    MessageWriter& F64(double value) { return Bytes(&value, sizeof value); }
    MessageWriter& Text(const std::string& text) {
        U32(uint32_t(text.size()));
        return Bytes(text.data(), text.size());
    }
    MessageWriter& Bytes(const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        bytes_.insert(bytes_.end(), bytes, bytes + size);
        return *this;
    }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    void Clear() { bytes_.clear(); }

private:
    // Room for a frame's request or reply at once, so that it grows by no steps.
    static constexpr size_t kUsualBytes = 512;
    std::vector<uint8_t> bytes_;
};

class MessageReader {
public:
    MessageReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    explicit MessageReader(const std::vector<uint8_t>& bytes) : MessageReader(bytes.data(), bytes.size()) {}

    uint32_t U32() { return Take<uint32_t>(); }
    int32_t I32() { return Take<int32_t>(); }
    uint64_t U64() { return Take<uint64_t>(); }
    double F64() { return Take<double>(); }
    std::string Text() {
        uint32_t size = U32();
        if (!Has(size)) return {};
        std::string text(reinterpret_cast<const char*>(data_ + at_), size);
        at_ += size;
        return text;
    }
    bool Copy(void* to, size_t size) {
        if (!Has(size)) return false;
        std::memcpy(to, data_ + at_, size);
        at_ += size;
        return true;
    }
    // A count of items each at least `smallest` bytes long: 0, and the
    // reader failed, when the message cannot hold that many.
    uint32_t Count(size_t smallest) {
        uint32_t count = U32();
        if (smallest && count > (size_ - at_) / smallest) {
            failed_ = true;
            return 0;
        }
        return count;
    }
    // What is left of the message, taken whole.
    std::vector<uint8_t> Rest() {
        std::vector<uint8_t> rest(data_ + at_, data_ + size_);
        at_ = size_;
        return rest;
    }
    // Every read so far lay inside the message.
    bool ok() const { return !failed_; }
    bool at_end() const { return at_ == size_; }

private:
    bool Has(size_t size) {
        if (failed_ || size > size_ - at_) {
            failed_ = true;
            return false;
        }
        return true;
    }
    template <typename T>
    T Take() {
        T value{};
        if (Has(sizeof value)) {
            std::memcpy(&value, data_ + at_, sizeof value);
            at_ += sizeof value;
        }
        return value;
    }

    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
    bool failed_ = false;
};

}  // namespace host
