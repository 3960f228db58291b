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
    void Clear() {
        values_.clear();
        read_.clear();
    }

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

    // Writes the current value into a record's value field (token 0 stays
    // untouched). A token the store does not hold is fetched first, when the
    // store has somewhere to fetch from, and held from then on.
    void Fill(uint32_t token, void* value_field) {
        if (token == 0) return;
        if (noting_reads_) read_.insert(token);
        auto it = values_.find(token);
        if (it == values_.end() && fetch_) it = values_.emplace(token, fetch_(fetch_context_, token)).first;
        uint64_t raw = it == values_.end() ? 0 : it->second;
        std::memcpy(value_field, &raw, sizeof raw);
    }

    // Where a token the store does not hold is asked for: a runner's store
    // holds only what its gauge reads, asked of the host as first read.
    using Fetch = uint64_t (*)(void* context, uint32_t token);
    void FetchMissingFrom(Fetch fetch, void* context) {
        fetch_ = fetch;
        fetch_context_ = context;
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
    std::set<uint32_t> read_;
    Fetch fetch_ = nullptr;
    void* fetch_context_ = nullptr;
};

}  // namespace host
