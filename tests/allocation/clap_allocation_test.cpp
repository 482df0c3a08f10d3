// The CLAP module's processing allocates nothing (value events, both widths,
// zero-frame blocks, flush and reset included), and running out of memory
// while an instance is created gives null and leaves nothing behind.
#include <gtest/gtest.h>

#include <vector>

#include "counting_allocator.h"
#include "plugin_instance.h"

using namespace allocation;

namespace {

constexpr const char* kId = "com.mossglider.tonnerell3";

TEST(Allocations, ClapProcessingAllocatesNothing) {
    claphost::PluginInstance instance;
    instance.start(48000.0, 2048);
    hostkit::ClapEventList events;
    events.value(0, 1, 0.2).value(100, 1, 0.8).value(7, 2, 2.0);
    std::vector<float> f(4096, 0.25f);
    std::vector<double> d(4096, 0.0);
    const clap_plugin_t* p = instance.plugin;
    allocations = 0;
    frees = 0;
    counting = true;
    for (int block = 0; block < 20; ++block) {
        instance.process(f.data(), f.data() + 2048, f.data(), f.data() + 2048, 2048, &events);
        instance.process(f.data(), f.data() + 2048, f.data(), f.data() + 2048, 0, &events);
        instance.process(d.data(), d.data() + 2048, d.data(), d.data() + 2048, 2048, &events);
        p->reset(p);
        p->stop_processing(p);
        instance.params->flush(p, events.list(), nullptr);
        p->start_processing(p);
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(frees.load(), 0);
}

// Creating an instance allocates it alone.
TEST(Allocations, ClapCreationOutOfMemoryGivesNullAndLeaksNothing) {
    const clap_plugin_factory_t& factory = claphost::factory();
    hostkit::ClapHost host;
    for (long failing = 0;; ++failing) {
        allocations = 0;
        live = 0;
        failAt = failing;
        counting = true;
        const clap_plugin_t* plugin = factory.create_plugin(&factory, host.record(), kId);
        counting = false;
        failAt = -1;
        if (plugin != nullptr) {
            EXPECT_EQ(failing, 1) << "the instance is the only allocation";
            plugin->destroy(plugin);
            break;
        }
        EXPECT_EQ(live.load(), 0) << "left allocated when allocation " << failing << " failed";
        ASSERT_LT(failing, 100);
    }
}

}  // namespace
