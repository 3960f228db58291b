// A record the host lends a module to write in (a root's image record), kept
// alone at the very end of a page of its own with no memory after it: a
// module that writes past the record faults at once, in its own code and
// under the guard, instead of overwriting what the host keeps beside it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>

namespace host {

template <typename Record>
class LentRecord {
    static constexpr uintptr_t kPage = 4096;
    static_assert(sizeof(Record) <= kPage && std::is_trivially_destructible_v<Record>);

public:
    explicit LentRecord(const Record& initial = {}) {
        // Two pages reserved, the first committed: the second stays without
        // memory, so any access to it faults.
        void* pages = VirtualAlloc(nullptr, 2 * kPage, MEM_RESERVE, PAGE_NOACCESS);
        if (pages && VirtualAlloc(pages, kPage, MEM_COMMIT, PAGE_READWRITE)) {
            pages_ = pages;
            uintptr_t at = (uintptr_t(pages) + kPage - sizeof(Record)) & ~uintptr_t(alignof(Record) - 1);
            record_ = new (reinterpret_cast<void*>(at)) Record(initial);
            return;
        }
        if (pages) VirtualFree(pages, 0, MEM_RELEASE);
        // No memory for a page of its own (a module took it all): lent from
        // the heap, as any record, without the fault past its end.
        on_heap_ = std::make_unique<Record>(initial);
        record_ = on_heap_.get();
    }
    ~LentRecord() {
        if (pages_) VirtualFree(pages_, 0, MEM_RELEASE);
    }
    LentRecord(const LentRecord&) = delete;
    LentRecord& operator=(const LentRecord&) = delete;

    Record* get() const { return record_; }

private:
    void* pages_ = nullptr;
    std::unique_ptr<Record> on_heap_;
    Record* record_ = nullptr;
};

}  // namespace host
