#include "elements.h"

#include <cstdio>
#include <cstring>

#include "record_limits.h"

namespace host {

std::string ElementName(const GaugeModule& module, const ElementHeader* element) {
    char text[64];
    std::snprintf(text, sizeof text, "%s element at +0x%x", module.name().c_str(),
                  unsigned(reinterpret_cast<uintptr_t>(element) - reinterpret_cast<uintptr_t>(module.handle())));
    return text;
}

namespace {

// Every element callback is a call into the module the guard can name.
template <typename Fn>
double ElementCall(Host& host, GaugeModule& module, const ElementHeader* element, Fn&& fn) {
    return host.guard().Call(CallSite{.kind = CallSite::kElementCallback, .record = element, .module = &module}, fn);
}

double Reading(Host& host, GaugeModule& module, const ElementHeader* element, VariableCallback callback,
               HostVariable* source) {
    return callback ? ElementCall(host, module, element, [&] { return host.guard().Invoke(callback, source); })
                    : source->value;
}

void RefreshString(Host& host, GaugeModule& module, StringElement* string, ElementState& state) {
    for (HostVariable& source : string->sources) host.variables().Fill(source.token, &source.value);
    if (!state.text) {
        state.text.reset(new char[kTextBufferSize + kTextGuardSize]);
        std::memset(state.text.get(), 0, kTextBufferSize);
        std::memset(state.text.get() + kTextBufferSize, kGuardByte, kTextGuardSize);
    }
    string->text = state.text.get();
    if (!string->update_callback) return;
    state.reading = ElementCall(host, module, &string->header,
                                [&] { return host.guard().Invoke(string->update_callback, string); });
    const char* guard = state.text.get() + kTextBufferSize;
    for (size_t i = 0; i < kTextGuardSize; ++i) {
        if (guard[i] != kGuardByte) {
            host.Fault(ElementName(module, &string->header) + ": text written past its 8-byte buffer");
            std::memset(state.text.get() + kTextBufferSize, kGuardByte, kTextGuardSize);
            break;
        }
    }
    if (!std::memchr(state.text.get(), 0, kTextBufferSize))
        host.Fault(ElementName(module, &string->header) + ": text not terminated within its 8-byte buffer");
}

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
    WalkTree(module.image(), GaugeModule::Address(root), module.generation(), &module.walk, nullptr);
    if (SameTree(module.walk, module.tree)) return module.tree;
    std::vector<std::string> problems;
    WalkTree(module.image(), GaugeModule::Address(root), module.generation(), &module.walk, &problems);
    for (const std::string& problem : problems) host.Fault(module.name() + ": " + problem);
    module.tree.clear();
    for (const TreeElement& e : module.walk) {
        if (!e.usable) continue;
        auto* element = GaugeModule::Pointer<ElementHeader>(e.address);
        module.tree.emplace_back(element, &module.elements[element]);
    }
    ++module.tree_version;
    return module.tree;
}

}  // namespace

void InstallTree(Host& host, GaugeModule& module, ElementHeader* root, HMODULE resources, HostImageRecord* image) {
    module.tree.clear();
    for (auto [element, state_pointer] : TreeOf(host, module, root)) {
        ElementState& state = *state_pointer;
        state.images.clear();
        uint32_t count = 0;
        if (element->element_kind == kIcon)
            count = std::min(reinterpret_cast<IconElement*>(element)->image_count, kMostIconImages);
        else if (element->resource_id > 0)
            count = 1;
        for (uint32_t i = 0; i < count; ++i)
            state.images.push_back(LoadBitmapResource(resources, element->resource_id + int(i)));
    }
    if (module.tree.empty() || module.tree.front().first != root || root->element_kind != kStaticImage) {
        host.Fault(module.name() + ": the root element is not a static image");
        return;
    }
    ElementState& state = module.elements[root];
    const std::optional<Bitmap>& bitmap = state.images.empty() ? std::nullopt : state.images[0];
    if (!bitmap)
        host.Fault(ElementName(module, root) + ": background bitmap " + std::to_string(root->resource_id) + " missing");
    if (!image) {
        if (!state.image_record) state.image_record = std::make_unique<HostImageRecord>();
        image = state.image_record.get();
    }
    image->host_word_00 = uint32_t(root->resource_id);
    if (image->width <= 0) image->width = bitmap ? bitmap->width : 0;
    if (image->height <= 0) image->height = bitmap ? bitmap->height : 0;
    // StaticImage610 and StaticImage800 keep `image` at the same offset.
    reinterpret_cast<StaticImage610*>(root)->image = image;
}

void RefreshTree(Host& host, GaugeModule& module, ElementHeader* root) {
    VariableStore& store = host.variables();
    for (auto [element, state_pointer] : TreeOf(host, module, root)) {
        ElementState& state = *state_pointer;
        switch (element->element_kind) {
        case kNeedle: {
            auto* needle = reinterpret_cast<NeedleElement*>(element);
            store.Fill(needle->source.token, &needle->source.value);
            state.reading = Reading(host, module, element, needle->update_callback, &needle->source);
            break;
        }
        case kSlider: {
            auto* slider = reinterpret_cast<SliderElement*>(element);
            store.Fill(slider->x_source.token, &slider->x_source.value);
            store.Fill(slider->y_source.token, &slider->y_source.value);
            state.x_reading = Reading(host, module, element, slider->x_callback, &slider->x_source);
            state.y_reading = Reading(host, module, element, slider->y_callback, &slider->y_source);
            break;
        }
        case kString: RefreshString(host, module, reinterpret_cast<StringElement*>(element), state); break;
        case kIcon: {
            auto* icon = reinterpret_cast<IconElement*>(element);
            store.Fill(icon->source.token, &icon->source.value);
            state.reading = icon->update_callback
                                ? ElementCall(host, module, element,
                                              [&] { return host.guard().Invoke(icon->update_callback, icon); })
                                : icon->source.value;
            break;
        }
        default: break;
        }
    }
}

std::string TextOf(const GaugeModule& module, const ElementHeader* element) {
    auto it = module.elements.find(element);
    if (it == module.elements.end() || !it->second.text) return {};
    const char* text = it->second.text.get();
    return std::string(text, strnlen(text, kTextBufferSize));
}

}  // namespace host
