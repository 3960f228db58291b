// A module's start-up as the host runs it in the loader's place: the DLLs it
// ships beside itself come before those of the same name on the search path,
// its TLS callbacks run before its entry point, and an entry point that
// returns FALSE keeps the module from being placed or run at all.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "beside_helper.h"
#include "faulty_gauge.h"
#include "loaded_module.h"
#include "panel.h"
#include "result_assertion.h"
#include "wide_text.h"

namespace {

// The values of the key events `id` the gauges sent.
std::vector<int32_t> Sent(host::Host& host, uint32_t id) {
    std::vector<int32_t> values;
    for (const host::KeyEvent& e : host.key_events())
        if (e.id == id) values.push_back(e.value);
    return values;
}

TEST(StartUp, TlsCallbacksRunBeforeTheEntryPoint) {
    host::Host host;
    host.pass_sounds_on = false;
    host::Panel panel(host);
    ASSERT_TRUE(test::Ok(panel.Place(test::ModulePath("tls_order_probe", "fixtures"), 0, 0, 0, 0)));
    panel.Start();
    panel.Frame();
    EXPECT_EQ(Sent(host, fixture::faulty::kTlsStepEvent), std::vector<int32_t>{1}) << "the TLS callback ran first";
    EXPECT_EQ(Sent(host, fixture::faulty::kEntryStepEvent), std::vector<int32_t>{2}) << "the entry point ran second";
}

TEST(StartUp, AnEntryPointThatReturnsFalseIsRefusedAndNeverRun) {
    host::Host host;
    host.pass_sounds_on = false;
    host.record_calls = true;
    host::Panel panel(host);
    const std::string path = test::ModulePath("faulty_entry_refuses", "fixtures");
    host::Status placed = panel.Place(path, 0, 0, 0, 0);
    ASSERT_FALSE(placed);
    EXPECT_EQ(placed.message(), path + ": cannot be loaded: its entry point refused to start it (it returned FALSE)");
    EXPECT_FALSE(placed.error().gauge_stopped()) << "a module that refused to start is no stopped gauge";
    panel.Start();
    panel.Frame();
    EXPECT_EQ(panel.size(), 0u);
    EXPECT_TRUE(host.calls().empty()) << "a service was called: the refused module ran";
    EXPECT_TRUE(host.key_events().empty());
    EXPECT_TRUE(host.stopped().empty());
}

// The search path holds a DLL of the same name that returns another value;
// the module gets the one beside it.
TEST(StartUp, ADllBesideTheModuleComesBeforeTheSearchPath) {
    wchar_t elsewhere[MAX_PATH];
    ASSERT_TRUE(GetFullPathNameW(L"fixtures\\elsewhere", MAX_PATH, elsewhere, nullptr));
    ASSERT_NE(GetFileAttributesW((std::wstring(elsewhere) + L"\\beside_helper.dll").c_str()), INVALID_FILE_ATTRIBUTES);
    ASSERT_EQ(GetModuleHandleW(L"beside_helper.dll"), nullptr) << "loaded already, by whatever ran before";
    ASSERT_TRUE(SetDllDirectoryW(elsewhere));
    host::Host host;
    host.pass_sounds_on = false;
    host::Panel panel(host);
    host::Status placed = panel.Place(test::ModulePath("helper_beside_probe", "fixtures"), 0, 0, 0, 0);
    SetDllDirectoryW(nullptr);
    ASSERT_TRUE(test::Ok(placed));
    panel.Start();
    panel.Frame();
    EXPECT_EQ(Sent(host, fixture::faulty::kHelperValueEvent), std::vector<int32_t>{fixture::beside::kBesideValue});
}

}  // namespace
