// The module as a host scans it: clap_entry, init and deinit, the factory,
// the descriptor, creation by id, and a second load after an unload, which
// must show the same plug-in and render the same output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "seeded_plugin.h"

namespace claphost {
namespace {

// Spelled out here instead of being read from the descriptor, so a changed id fails the tests;
// hosts find a plug-in again by this string.
constexpr const char* kId = "com.mossglider.tonnerell3";

// Opens its own handle next to the program's shared one, so closing it at the end of the test
// leaves the other usable.
TEST(ClapModule, EntryHasAKnownVersionAndGivesTheFactoryOnlyBetweenInitAndDeinit) {
    std::string error;
    auto opened = ClapModule::open(modulePath(), error);
    ASSERT_TRUE(opened) << error;
    const clap_plugin_entry_t& entry = opened->entry();
    EXPECT_EQ(entry.clap_version.major, 1u);
    EXPECT_NE(opened->factory(), nullptr);
    // Begins with the real factory id, so a lookup that compared just a prefix would wrongly
    // answer it.
    EXPECT_EQ(entry.get_factory("clap.plugin-factory.unknown"), nullptr);
    EXPECT_EQ(entry.get_factory("clap.preset-discovery-factory/2"), nullptr);
    EXPECT_EQ(entry.get_factory(""), nullptr);
    EXPECT_EQ(entry.get_factory(nullptr), nullptr);
    // The program's own load holds the module: its init and deinit balance
    // ours, and the factory stays available to it.
    EXPECT_NE(module().factory(), nullptr);
}

TEST(ClapModule, FactoryListsOneDescriptorWithEveryFieldSet) {
    const clap_plugin_factory_t& f = factory();
    ASSERT_EQ(f.get_plugin_count(&f), 1u);
    // Index 1 is the first one past the end; 0xFFFFFFFF would become -1 if the index were handled
    // as a signed number and slip past an upper bound check.
    EXPECT_EQ(f.get_plugin_descriptor(&f, 1), nullptr);
    EXPECT_EQ(f.get_plugin_descriptor(&f, 0xFFFFFFFFu), nullptr);
    const clap_plugin_descriptor_t* d = f.get_plugin_descriptor(&f, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(clap_version_is_compatible(d->clap_version));
    // Text may be empty here but not null; the assertion stops the test before the string
    // comparisons below use these pointers.
    for (const char* field : {d->id, d->name, d->vendor, d->url, d->manual_url, d->support_url, d->version,
                              d->description})
        ASSERT_NE(field, nullptr);
    EXPECT_STREQ(d->id, kId);
    EXPECT_STREQ(d->name, "Tonnerell3");
    EXPECT_STREQ(d->vendor, "mossglider");
    EXPECT_STREQ(d->version, TONNERELL3_VERSION);
    ASSERT_NE(d->features, nullptr);
    std::set<std::string> features;
    // The list has no count and ends at a null pointer. Collecting it in a set makes the
    // comparison independent of the order of the features.
    for (const char* const* feature = d->features; *feature != nullptr; ++feature) features.insert(*feature);
    EXPECT_EQ(features, (std::set<std::string>{"audio-effect", "equalizer", "stereo"}));
    EXPECT_EQ(f.get_plugin_descriptor(&f, 0), d) << "the same descriptor on every call";
}

// The first two ids miss the real one by a dropped last character and by an added space, so the id
// must match in full.
TEST(ClapModule, CreatePluginTakesOnlyTheIdAndAHost) {
    const clap_plugin_factory_t& f = factory();
    ClapHost host;
    EXPECT_EQ(f.create_plugin(&f, host.record(), "com.mossglider.tonnerell"), nullptr);
    EXPECT_EQ(f.create_plugin(&f, host.record(), "com.mossglider.tonnerell3 "), nullptr);
    EXPECT_EQ(f.create_plugin(&f, host.record(), ""), nullptr);
    EXPECT_EQ(f.create_plugin(&f, host.record(), nullptr), nullptr);
    EXPECT_EQ(f.create_plugin(&f, nullptr, kId), nullptr);
    // A copy of the valid record with just the version changed, so the version is the sole reason
    // for the refusal.
    clap_host_t old = *host.record();
    old.clap_version = {0, 9, 0};
    EXPECT_EQ(f.create_plugin(&f, &old, kId), nullptr) << "a host from before CLAP 1";
    const clap_plugin_t* plugin = f.create_plugin(&f, host.record(), kId);
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->desc, f.get_plugin_descriptor(&f, 0));
    EXPECT_TRUE(plugin->init(plugin));
    // Destroyed without ever being activated, which is a legal order. Neither creation, init nor
    // destroy may have called the host, as the count below shows.
    plugin->destroy(plugin);
    EXPECT_EQ(host.calls, 0);
}

TEST(ClapModule, ExtensionsAreTheFourItOffers) {
    PluginInstance instance;
    const clap_plugin_t* p = instance.plugin;
    // The last entries are near misses: "clap.params." is one character longer than a real id,
    // "clap.stat" one shorter than "clap.state".
    for (const char* id : {"clap.gui", "clap.note-ports", "clap.tail", "clap.render", "clap.params.", "clap.stat", ""})
        EXPECT_EQ(p->get_extension(p, id), nullptr) << id;
    EXPECT_EQ(p->get_extension(p, nullptr), nullptr);
    EXPECT_EQ(p->get_extension(p, CLAP_EXT_PARAMS), instance.params) << "the same extension on every call";
    EXPECT_EQ(instance.latency->get(p), 0u);
    // Called although the plug-in never requested it; the call just has to return.
    p->on_main_thread(p);
}

TEST(ClapModule, OneStereoPortEachWayInBothWidthsWithItsInPlacePartner) {
    PluginInstance instance;
    for (bool isInput : {true, false}) {
        SCOPED_TRACE(isInput ? "input" : "output");
        ASSERT_EQ(instance.ports->count(instance.plugin, isInput), 1u);
        clap_audio_port_info_t info;
        // Filled with a non-zero pattern so that a field which get leaves unwritten fails its
        // check instead of passing as zero.
        std::memset(&info, 0xAB, sizeof info);
        ASSERT_TRUE(instance.ports->get(instance.plugin, 0, isInput, &info));
        EXPECT_EQ(info.id, 0u);
        EXPECT_STREQ(info.name, isInput ? "Stereo In" : "Stereo Out");
        EXPECT_EQ(info.flags, std::uint32_t(CLAP_AUDIO_PORT_IS_MAIN | CLAP_AUDIO_PORT_SUPPORTS_64BITS));
        EXPECT_EQ(info.channel_count, 2u);
        ASSERT_NE(info.port_type, nullptr);
        EXPECT_STREQ(info.port_type, CLAP_PORT_STEREO);
        // Names the port with id 0 on the opposite side, so input and output refer to each other
        // and a host may give both the same buffers.
        EXPECT_EQ(info.in_place_pair, 0u);
        EXPECT_FALSE(instance.ports->get(instance.plugin, 1, isInput, &info));
        EXPECT_FALSE(instance.ports->get(instance.plugin, 0, isInput, nullptr));
    }
}

// deinit, unload, load and init again: the same plug-in, and an instance
// made from the same seed renders the same bits.
TEST(ClapModule, ReloadedModuleShowsTheSameIdAndRendersTheSameOutput) {
    const auto render = [](const clap_plugin_factory_t& f) {
        // Must come before the instance is made, because the noise seeds are drawn at creation;
        // seeding later would give each render different noise.
        std::srand(77);
        // Passing f avoids the default argument, which would call factory() and load the module
        // for the whole program, keeping it in memory across the unload this test wants.
        PluginInstance instance(f);
        instance.start(48000.0);
        ClapEventList events;
        events.value(0, 1, 0.8).value(0, 2, 0.3);
        auto signal = testcommon::noiseSignal<float>(257, 0.7, 3);
        auto out = signal;
        instance.process(signal.left.data(), signal.right.data(), out.left.data(), out.right.data(), 257, &events);
        return out;
    };
    std::string error;
    // A copy of the text, since the descriptor's own string lives in the module and is gone after
    // the unload.
    std::string firstId;
    testcommon::StereoBuffer<float> first;
    {
        // The handle is confined to this scope, so it closes before the second open. The instance
        // inside render is already destroyed by then.
        auto opened = ClapModule::open(modulePath(), error);
        ASSERT_TRUE(opened) << error;
        const clap_plugin_factory_t* f = opened->factory();
        ASSERT_NE(f, nullptr);
        firstId = f->get_plugin_descriptor(f, 0)->id;
        first = render(*f);
    }
    auto again = ClapModule::open(modulePath(), error);
    ASSERT_TRUE(again) << error;
    const clap_plugin_factory_t* f = again->factory();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::string(f->get_plugin_descriptor(f, 0)->id), firstId);
    EXPECT_TRUE(sameAudio(render(*f), first)) << "after reloading";
}

}  // namespace
}  // namespace claphost
