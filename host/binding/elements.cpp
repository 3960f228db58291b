/*
 * Turns a module's element records into host-side state: bitmaps and an image record at
 * installation, then variables, readings and text at each refresh. Both passes get their elements
 * from TreeOf, which walks the module's memory again and rebuilds the cached pairs of element and
 * state only when the usable addresses differ. The states live in module.elements, keyed by
 * element address, so they outlast a rebuild of the tree. Installation loads images into them; a
 * refresh calls into the module and leaves there the results that TextOf and others read.
 */
#include "elements.h"

#include <cstdio>
#include <cstring>

#include "element_kinds.h"
#include "record_limits.h"

namespace host {

std::string ElementName(const GaugeModule& module, const ElementHeader* element) {
    char text[64];
    // The offset is taken from the module's handle: an element at 0x10003040 in a module loaded at
    // 0x10000000 is named +0x3040.
    std::snprintf(text, sizeof text, "%s element at +0x%x", module.name().c_str(),
                  unsigned(reinterpret_cast<uintptr_t>(element) - reinterpret_cast<uintptr_t>(module.handle())));
    return text;
}

namespace {

// Every element callback is a call into the module the guard can name.
template <typename Fn>
double ElementCall(Host& host, const ElementHeader* element, const ElementState& state, Fn&& fn) {
    // state.number must already be set; TreeOf does that when it builds the tree.
    return host.guard().Call(CallSite{.kind = CallSite::kElementCallback,
                                      .element = state.number,
                                      .element_kind = element->element_kind},
                             fn);
}

// The offset counts bytes from the start of the record, and the caller must name the type that
// really lies there.
template <typename Field>
Field& FieldAt(ElementHeader* element, uint32_t offset) {
    return *reinterpret_cast<Field*>(reinterpret_cast<uint8_t*>(element) + offset);
}

// Every callback of every kind takes one pointer and returns the reading.
using ReadingCallback = double(__stdcall*)(void* handed);

// The kind's variables filled in from the store, then each callback's reading.
void RefreshReadings(Host& host, ElementHeader* element, const ElementKindInfo& kind,
                     ElementState& state) {
    // All variables are filled before the first callback runs, since a callback may be handed one
    // of them and a reading without a callback is copied from one.
    for (const KindVariable& v : kind.variables) {
        auto& variable = FieldAt<HostVariable>(element, v.offset);
        host.variables().Fill(variable.token, &variable.value);
    }
    // A reading has the same index as its callback in the kind's table; the second bound keeps the
    // index inside state.readings.
    for (size_t i = 0; i < kind.callbacks.size() && i < kMostReadings; ++i) {
        const KindCallback& c = kind.callbacks[i];
        ReadingCallback callback = FieldAt<ReadingCallback>(element, c.offset);
        if (!callback) {
            // With no callback and a negative `without`, the reading keeps its earlier value.
            if (c.without >= 0)
                state.readings[i] = FieldAt<HostVariable>(element, kind.variables[c.without].offset).value;
            continue;
        }
        // A negative `handed` means the callback takes the element itself, not one of its
        // variables.
        void* handed = c.handed >= 0 ? &FieldAt<HostVariable>(element, kind.variables[c.handed].offset)
                                     : static_cast<void*>(element);
        state.readings[i] = ElementCall(host, element, state, [&] { return host.guard().Invoke(callback, handed); });
    }
}

// A string's callback writes into a buffer of the host's, with guard bytes
// after it that tell a write past its end.
void PrepareText(StringElement* string, ElementState& state) {
    // Allocated once per element, so a later refresh starts with the text of the one before; the
    // zeros make it read as empty until something is written.
    if (!state.text) {
        state.text.reset(new char[kTextBufferSize + kTextGuardSize]);
        std::memset(state.text.get(), 0, kTextBufferSize);
        std::memset(state.text.get() + kTextBufferSize, kGuardByte, kTextGuardSize);
    }
    // Set at every refresh, which puts the pointer back if the module has changed it.
    string->text = state.text.get();
}

void CheckText(Host& host, GaugeModule& module, StringElement* string, ElementState& state) {
    if (!string->update_callback) return;
    const char* guard = state.text.get() + kTextBufferSize;
    for (size_t i = 0; i < kTextGuardSize; ++i) {
        if (guard[i] != kGuardByte) {
            host.Fault(ElementName(module, &string->header) + ": text written past its 8-byte buffer");
            // Restoring the guard bytes lets the next check report a new overrun instead of this
            // one again.
            std::memset(state.text.get() + kTextBufferSize, kGuardByte, kTextGuardSize);
            break;
        }
    }
    if (!std::memchr(state.text.get(), 0, kTextBufferSize))
        host.Fault(ElementName(module, &string->header) + ": text not terminated within its 8-byte buffer");
}

// Unusable elements are passed over: a walk of A, unusable B, C matches a tree of A, C. Order
// counts, and entries left over on either side make the trees differ.
bool SameTree(const std::vector<TreeElement>& walk, const std::vector<std::pair<ElementHeader*, ElementState*>>& tree) {
    size_t i = 0;
    for (const TreeElement& e : walk) {
        if (!e.usable) continue;
        if (i == tree.size() || GaugeModule::Address(tree[i].first) != e.address) return false;
        ++i;
    }
    return i == tree.size();
}

// The tree under root as it stands now, walked through the module's image at
// every call: a callback may have changed a pointer since the last frame.
// Only elements whose records lie whole where the host may write are kept;
// the others are named once, when the tree changes.
const std::vector<std::pair<ElementHeader*, ElementState*>>& TreeOf(Host& host, GaugeModule& module,
                                                                    ElementHeader* root) {
    // This walk collects no problems; only a changed tree is walked again to name them, so a
    // standing problem is not reported at every frame.
    WalkTree(module.image(), GaugeModule::Address(root), module.generation(), &module.walk, nullptr);
    if (SameTree(module.walk, module.tree)) return module.tree;
    std::vector<std::string> problems;
    WalkTree(module.image(), GaugeModule::Address(root), module.generation(), &module.walk, &problems);
    for (const std::string& problem : problems) host.Fault(module.name() + ": " + problem);
    module.tree.clear();
    for (size_t i = 0; i < module.walk.size(); ++i) {
        const TreeElement& e = module.walk[i];
        if (!e.usable) continue;
        auto* element = GaugeModule::Pointer<ElementHeader>(e.address);
        // Finds the state of a known address or creates one for a new address.
        ElementState& state = module.elements[element];
        // The number is the position in the whole walk, so with an unusable second element the
        // third still gets 2.
        state.number = int(i);
        module.tree.emplace_back(element, &state);
    }
    ++module.tree_version;
    return module.tree;
}

}  // namespace

void InstallTree(Host& host, GaugeModule& module, ElementHeader* root, HMODULE resources, HostImageRecord* image) {
    // Emptying the cache makes TreeOf rebuild if the walk finds any usable element, so a new
    // installation names its problems again.
    module.tree.clear();
    for (auto [element, state_pointer] : TreeOf(host, module, root)) {
        ElementState& state = *state_pointer;
        // The state may remain from an earlier installation, whose images would otherwise stay in
        // front of the new ones.
        state.images.clear();
        const ElementKindInfo* kind = ElementKindOf(element->element_kind);
        uint32_t count = 0;
        if (kind && kind->images == ElementKindInfo::Images::kCounted)
            count = std::min(FieldAt<uint32_t>(element, kind->image_count_offset), kMostIconImages);
        else if (kind && kind->images == ElementKindInfo::Images::kOne && element->resource_id > 0)
            count = 1;
        for (uint32_t i = 0; i < count; ++i) {
            Result<Bitmap> bitmap = LoadBitmapResource(resources, element->resource_id + int(i));
            // A bitmap that fails to load still takes its place, so later images keep their index.
            state.images.push_back(bitmap ? std::optional<Bitmap>(std::move(*bitmap)) : std::nullopt);
        }
    }
    // The order matters: the root's kind is read only once the walk has kept the root as its first
    // usable element.
    if (module.tree.empty() || module.tree.front().first != root || root->element_kind != kStaticImage) {
        host.Fault(module.name() + ": the root element is not a static image");
        return;
    }
    ElementState& state = module.elements[root];
    const std::optional<Bitmap>& bitmap = state.images.empty() ? std::nullopt : state.images[0];
    if (!bitmap)
        host.Fault(ElementName(module, root) + ": background bitmap " + std::to_string(root->resource_id) + " missing");
    if (!image) {
        if (!state.image_record) state.image_record = std::make_unique<LentRecord<HostImageRecord>>();
        image = state.image_record->get();
    }
    image->host_word_00 = uint32_t(root->resource_id);
    // Each side is filled in by itself: a record of 200 by 0 with a 128 by 96 bitmap becomes 200
    // by 96. Without a bitmap an unset side becomes 0.
    if (image->width <= 0) image->width = bitmap ? bitmap->width : 0;
    if (image->height <= 0) image->height = bitmap ? bitmap->height : 0;
    // StaticImage610 and StaticImage800 keep `image` at the same offset.
    reinterpret_cast<StaticImage610*>(root)->image = image;
}

void RefreshTree(Host& host, GaugeModule& module, ElementHeader* root) {
    for (auto [element, state] : TreeOf(host, module, root)) {
        const ElementKindInfo* kind = ElementKindOf(element->element_kind);
        if (!kind) continue;
        auto* string = element->element_kind == kString ? reinterpret_cast<StringElement*>(element) : nullptr;
        // The buffer must be in place before the callback writes to it, and is checked straight
        // after.
        if (string) PrepareText(string, *state);
        RefreshReadings(host, element, *kind, *state);
        if (string) CheckText(host, module, string, *state);
    }
}

std::string TextOf(const GaugeModule& module, const ElementHeader* element) {
    auto it = module.elements.find(element);
    if (it == module.elements.end() || !it->second.text) return {};
    const char* text = it->second.text.get();
    // The bound keeps the guard bytes out of the result: unterminated text comes back as exactly
    // kTextBufferSize characters.
    return std::string(text, strnlen(text, kTextBufferSize));
}

}  // namespace host
