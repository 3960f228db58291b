// The host's simulation values, by VariableToken. A value is 8 raw bytes, as
// a HostVariable carries it: a real, or a BCD word in the low 32 bits.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <set>

namespace host {

class VariableStore {
public:
    void SetReal(uint32_t token, double value) {
        uint64_t raw;
        std::memcpy(&raw, &value, sizeof raw);
        values_[token] = raw;
    }
    void SetWord(uint32_t token, uint32_t word) { values_[token] = word; }
    void SetRaw(uint32_t token, uint64_t raw) { values_[token] = raw; }

    uint64_t Raw(uint32_t token) const {
        auto it = values_.find(token);
        return it == values_.end() ? 0 : it->second;
    }
    double Real(uint32_t token) const {
        uint64_t raw = Raw(token);
        double value;
        std::memcpy(&value, &raw, sizeof value);
        return value;
    }
    uint32_t Word(uint32_t token) const { return uint32_t(Raw(token)); }
    bool Has(uint32_t token) const { return values_.count(token) != 0; }

    // Writes the current value into a record's value field (token 0 stays untouched).
    void Fill(uint32_t token, void* value_field) const {
        if (token == 0) return;
        if (noting_reads_) read_.insert(token);
        uint64_t raw = Raw(token);
        std::memcpy(value_field, &raw, sizeof raw);
    }

    const std::map<uint32_t, uint64_t>& all() const { return values_; }

    // While on, every token filled into a gauge's record is noted, so that a
    // front end can tell a value set by hand that no gauge reads. Off by
    // default: a panel that runs for long pays nothing for it.
    void NoteReads(bool on) { noting_reads_ = on; }
    bool WasRead(uint32_t token) const { return read_.count(token) != 0; }
    const std::set<uint32_t>& read() const { return read_; }

private:
    std::map<uint32_t, uint64_t> values_;
    bool noting_reads_ = false;
    mutable std::set<uint32_t> read_;
};

}  // namespace host
