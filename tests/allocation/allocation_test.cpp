// The processing calls allocate nothing, and running out of memory while an
// instance is created leaves nothing behind: this program stands in for the C
// library's allocator (counting_allocator.h), counts what happens while the
// built plug-in works, and can make an allocation fail.
#include <gtest/gtest.h>

#include "counting_allocator.h"
#include "host_parameter_changes.h"
#include "plugin_instance.h"
#include "test_host.h"

using namespace allocation;

namespace {

TEST(Allocations, ProcessingAllocatesNothing) {
    testhost::Effect effect;
    effect.setParameter(1, 0.8f);
    effect.setSampleRate(48000.0f);
    std::vector<float> f(4096, 0.25f);
    std::vector<double> d(4096, 0.0);

    // The probe itself works: a chunk request allocates.
    counting = true;
    void* block = nullptr;
    effect.dispatch(vst::effGetChunk, 0, 0, &block);
    counting = false;
    ASSERT_GT(allocations.load(), 0);

    allocations = 0;
    frees = 0;
    counting = true;
    for (int block = 0; block < 50; ++block) {
        effect.process(f.data(), f.data() + 2048, f.data(), f.data() + 2048, 2048);
        effect.process(d.data(), d.data() + 2048, d.data(), d.data() + 2048, 2048);
        effect.setParameter(0, float(block) / 50.0f);
        effect.process(f.data(), f.data() + 2048, f.data(), f.data() + 2048, 7);
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(frees.load(), 0);
}

// Every allocation of instance creation fails in turn: the entry then gives
// null and frees whatever it had obtained; never an exception or a crash.
TEST(Allocations, RunningOutOfMemoryDuringCreationGivesNullAndLeaksNothing) {
    const auto entry = testhost::pluginLibrary().symbol<hostkit::Vst2Entry>("VSTPluginMain");
    ASSERT_NE(entry, nullptr);
    testhost::HostCallback::calls.reserve(1000);

    int failures = 0;
    for (long failing = 0;; ++failing) {
        allocations = 0;
        live = 0;
        failAt = failing;
        counting = true;
        vst::AEffect* effect = entry(&testhost::HostCallback::callback);
        counting = false;
        failAt = -1;
        if (effect != nullptr) {
            // This many allocations were all that creation needs.
            EXPECT_GT(failing, 0);
            EXPECT_EQ(effect->dispatcher(effect, vst::effClose, 0, 0, nullptr, 0.0f), 1);
            break;
        }
        ++failures;
        EXPECT_EQ(live.load(), 0) << "left allocated when allocation " << failing << " failed";
        ASSERT_LT(failing, 100);
    }
    // The instance is the only allocation: the capability texts and the
    // parameter table are constants.
    EXPECT_EQ(failures, 1);
}

// The VST3 module's process calls allocate nothing either, parameter queues
// and zero-frame calls included.
TEST(Allocations, Vst3ProcessingAllocatesNothing) {
    vst3host::PluginInstance instance;
    vst3host::ParameterChanges changes;
    changes.add(1, {{0, 0.2}, {100, 0.8}});
    std::vector<float> f(4096, 0.25f);
    std::vector<double> d(4096, 0.0);
    allocations = 0;
    frees = 0;
    counting = true;
    for (int block = 0; block < 20; ++block) {
        instance.component->setActive(0);
        instance.setup(48000.0, vst3::kSample32, 2048);
        instance.activate();
        instance.process(f.data(), f.data() + 2048, f.data(), f.data() + 2048, 2048, &changes);
        instance.process(f.data(), f.data() + 2048, f.data(), f.data() + 2048, 0, &changes);
        instance.component->setActive(0);
        instance.setup(44100.0, vst3::kSample64, 2048);
        instance.activate();
        instance.process(d.data(), d.data() + 2048, d.data(), d.data() + 2048, 2048, &changes);
        instance.controller->setParamNormalized(0, double(block) / 20.0);
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(frees.load(), 0);
}

// Creating a VST3 instance allocates it alone; when that fails the factory
// answers kOutOfMemory and leaves nothing allocated.
TEST(Allocations, Vst3CreationOutOfMemoryAnswersAnErrorAndLeaksNothing) {
    vst3::IPluginFactory& factory = vst3host::factory();
    const vst3::int8* cid = vst3host::classId();
    for (long failing = 0;; ++failing) {
        allocations = 0;
        live = 0;
        failAt = failing;
        counting = true;
        void* obj = reinterpret_cast<void*>(1);
        const vst3::tresult result = factory.createInstance(cid, vst3::IComponent::iid.data(), &obj);
        counting = false;
        failAt = -1;
        if (result == vst3::kResultOk) {
            EXPECT_EQ(failing, 1) << "the instance is the only allocation";
            EXPECT_EQ(static_cast<vst3::IComponent*>(obj)->release(), 0u);
            break;
        }
        EXPECT_EQ(result, vst3::kOutOfMemory);
        EXPECT_EQ(obj, nullptr);
        EXPECT_EQ(live.load(), 0) << "left allocated when allocation " << failing << " failed";
        ASSERT_LT(failing, 100);
    }
}

}  // namespace
