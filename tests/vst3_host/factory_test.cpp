// The module's entries, its factory and the class it describes, and the
// interfaces of an instance, reached as a host reaches them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "plugin_instance.h"
#include "published_uid.h"
#include "text16.h"

using namespace vst3;
using namespace vst3host;
namespace fs = std::filesystem;

namespace {

// Documented in the README; stored in hosts' projects, so it never changes.
const char* const kClassIdText = "B9871FFE-4BFF-4B8C-A19B-5AF299C8D62D";

// Converts UTF-16 text so the expectations below can compare and print it as a std::string. Text
// that copyToAscii rejects becomes a marker that equals no expected name, so a bad string fails
// its check with a readable message rather than being compared half converted.
std::string ascii16(const char16* text) {
    char out[256];
    return copyToAscii(text, out) ? std::string(out) : std::string("<not ascii>");
}

// Asks an object for an interface the way a host does and passes the reference gained on to the
// caller, who must release it. The cast from void* adjusts nothing, so it holds only because
// queryInterface stores the address of that very interface.
template <typename Interface>
Interface* query(FUnknown* object) {
    // A non-null start value exposes a queryInterface that fails without clearing the pointer: the
    // result would be an error while obj is still 1, and the expectation below, which ties success
    // to non-null, would fail.
    void* obj = reinterpret_cast<void*>(1);
    const tresult result = object->queryInterface(Interface::iid.data(), &obj);
    EXPECT_EQ(result == kResultOk, obj != nullptr);
    return static_cast<Interface*>(obj);
}

TEST(Factory, DescribesTheVendorAndOneAudioEffectClass) {
    PFactoryInfo info;
    // Filled with a non-zero pattern, so a field the factory forgets to write cannot pass as an
    // empty string or a zero flag.
    std::memset(&info, 0x55, sizeof info);
    ASSERT_EQ(factory().getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.vendor, "mossglider");
    EXPECT_EQ(info.flags, PFactoryInfo::kUnicode);
    EXPECT_EQ(factory().countClasses(), 1);

    PClassInfo classInfo;
    ASSERT_EQ(factory().getClassInfo(0, &classInfo), kResultOk);
    // The id is binary and may contain zero bytes; the explicit length of 16 compares all of it,
    // where a C string would end at the first zero.
    EXPECT_EQ(std::string(classInfo.cid, 16), platformBytesOf(kClassIdText));
    EXPECT_EQ(classInfo.cardinality, PClassInfo::kManyInstances);
    EXPECT_STREQ(classInfo.category, "Audio Module Class");
    EXPECT_STREQ(classInfo.name, "Tonnerell3");
}

// The class must read the same through the older and the newer factory interfaces: the 8-bit
// strings of getClassInfo2 and the 16-bit ones of getClassInfoUnicode are held against the same
// expected values.
TEST(Factory, VersionsTwoAndThreeAddSubCategoriesVendorAndVersions) {
    IPluginFactory2* factory2 = query<IPluginFactory2>(&factory());
    IPluginFactory3* factory3 = query<IPluginFactory3>(&factory());
    ASSERT_NE(factory2, nullptr);
    ASSERT_NE(factory3, nullptr);
    PClassInfo2 info2;
    ASSERT_EQ(factory2->getClassInfo2(0, &info2), kResultOk);
    EXPECT_EQ(std::string(info2.cid, 16), platformBytesOf(kClassIdText));
    EXPECT_STREQ(info2.category, "Audio Module Class");
    EXPECT_STREQ(info2.name, "Tonnerell3");
    EXPECT_STREQ(info2.subCategories, "Fx|EQ");
    EXPECT_STREQ(info2.vendor, "mossglider");
    EXPECT_STREQ(info2.version, TONNERELL3_VERSION);
    // rfind with position 0 can match only at the very start, so this is a prefix test: "VST 3."
    // followed by anything passes, and a text that has it further in does not.
    EXPECT_EQ(std::string(info2.sdkVersion).rfind("VST 3.", 0), 0u) << info2.sdkVersion;

    PClassInfoW infoW;
    EXPECT_EQ(factory3->setHostContext(nullptr), kResultOk);
    ASSERT_EQ(factory3->getClassInfoUnicode(0, &infoW), kResultOk);
    EXPECT_EQ(std::string(infoW.cid, 16), platformBytesOf(kClassIdText));
    EXPECT_EQ(infoW.cardinality, PClassInfo::kManyInstances);
    EXPECT_STREQ(infoW.category, "Audio Module Class");
    EXPECT_EQ(ascii16(infoW.name), "Tonnerell3");
    EXPECT_STREQ(infoW.subCategories, "Fx|EQ");
    EXPECT_EQ(ascii16(infoW.vendor), "mossglider");
    EXPECT_EQ(ascii16(infoW.version), TONNERELL3_VERSION);
    EXPECT_EQ(ascii16(infoW.sdkVersion), std::string(info2.sdkVersion));
    // Gives back the two references taken by query, so the factory shared by all these tests keeps
    // the count it had before.
    factory2->release();
    factory3->release();
}

// With one class, index 0 is the sole valid one, so 1 and -1 are the nearest wrong indices on
// either side. Failed creations must also clear the caller's pointer, which is why obj is set to 1
// again before the calls that check this.
TEST(Factory, RefusesOtherClassesIndicesInterfacesAndNullPointers) {
    PClassInfo info;
    EXPECT_NE(factory().getClassInfo(1, &info), kResultOk);
    EXPECT_NE(factory().getClassInfo(-1, &info), kResultOk);
    EXPECT_NE(factory().getClassInfo(0, nullptr), kResultOk);
    EXPECT_NE(factory().getFactoryInfo(nullptr), kResultOk);

    void* obj = reinterpret_cast<void*>(1);
    // FUnknown's id is a well-formed 16-byte id that names an interface and not a class, so the
    // refusal comes from the class lookup. The next creation has the right class and a wrong
    // interface, and there the exact code kNoInterface is required.
    EXPECT_NE(factory().createInstance(FUnknown::iid.data(), IComponent::iid.data(), &obj), kResultOk);
    EXPECT_EQ(obj, nullptr) << "an unknown class";
    obj = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory().createInstance(classId(), IBStream::iid.data(), &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr) << "an interface the class lacks";
    EXPECT_NE(factory().createInstance(classId(), IComponent::iid.data(), nullptr), kResultOk);
    EXPECT_NE(factory().createInstance(nullptr, IComponent::iid.data(), &obj), kResultOk);
    EXPECT_NE(factory().createInstance(classId(), nullptr, &obj), kResultOk);
    // obj was null before these calls, so this shows that neither refusal stored a pointer in it.
    EXPECT_EQ(obj, nullptr);

    obj = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory().queryInterface(IComponent::iid.data(), &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
}

// Checks COM's identity rules on an object with several interfaces: a query gives the same
// pointers whichever role it starts from. Component and controller both derive from IPluginBase
// and FUnknown, so more than one address could serve for those two; the component's is the one
// fixed here.
TEST(Instance, EveryRoleIsReachedFromEveryOtherAndCountsItsReferences) {
    PluginInstance instance;
    FUnknown* roles[] = {instance.component, instance.processor, instance.controller};
    for (FUnknown* role : roles) {
        IComponent* component = query<IComponent>(role);
        IAudioProcessor* processor = query<IAudioProcessor>(role);
        IEditController* controller = query<IEditController>(role);
        IPluginBase* base = query<IPluginBase>(role);
        FUnknown* unknown = query<FUnknown>(role);
        EXPECT_EQ(component, instance.component);
        EXPECT_EQ(processor, instance.processor);
        EXPECT_EQ(controller, instance.controller);
        EXPECT_EQ(base, static_cast<IPluginBase*>(instance.component)) << "one identity for the base";
        EXPECT_EQ(unknown, static_cast<FUnknown*>(instance.component)) << "one identity for FUnknown";
        // Five queries gained five references, and all five go back before the next role; one kept
        // or released twice would shift the counts checked at the end.
        for (FUnknown* got : {static_cast<FUnknown*>(component), static_cast<FUnknown*>(processor),
                              static_cast<FUnknown*>(controller), static_cast<FUnknown*>(base), unknown})
            got->release();
        void* obj = reinterpret_cast<void*>(1);
        EXPECT_EQ(role->queryInterface(IPluginFactory::iid.data(), &obj), kNoInterface);
        EXPECT_EQ(obj, nullptr);
        EXPECT_NE(role->queryInterface(IComponent::iid.data(), nullptr), kResultOk);
        EXPECT_NE(role->queryInterface(nullptr, &obj), kResultOk);
    }
    // The instance holds three references, one per role: after two more and
    // two releases it still answers its count.
    EXPECT_EQ(instance.component->addRef(), 4u);
    // Taken through the component and given back through the controller, so the count must be
    // common to the roles: 3 + 1 = 4, back to 3, then 2 once the processor's own reference is
    // gone.
    EXPECT_EQ(instance.controller->release(), 3u);
    EXPECT_EQ(instance.releaseProcessor(), 2u);
}

// Pins the layout a host reads before it connects anything. Bus index 1 is the first past the
// single bus, and media type 7 is neither audio nor event, so it has to report no buses rather
// than fall through to the audio answer.
TEST(Instance, SingleComponentWithOneStereoBusEachWayAndNoEditor) {
    PluginInstance instance;
    IComponent& component = *instance.component;
    TUID controllerClass = {};
    EXPECT_NE(component.getControllerClassId(controllerClass), kResultOk) << "the component is its own controller";
    EXPECT_EQ(component.getBusCount(kAudio, kInput), 1);
    EXPECT_EQ(component.getBusCount(kAudio, kOutput), 1);
    EXPECT_EQ(component.getBusCount(kEvent, kInput), 0);
    EXPECT_EQ(component.getBusCount(kEvent, kOutput), 0);
    EXPECT_EQ(component.getBusCount(7, kInput), 0);
    for (BusDirection dir : {kInput, kOutput}) {
        BusInfo bus;
        std::memset(&bus, 0x55, sizeof bus);
        ASSERT_EQ(component.getBusInfo(kAudio, dir, 0, bus), kResultOk);
        EXPECT_EQ(bus.mediaType, kAudio);
        EXPECT_EQ(bus.direction, dir);
        EXPECT_EQ(bus.channelCount, 2);
        EXPECT_EQ(bus.busType, kMain);
        EXPECT_EQ(bus.flags, BusInfo::kDefaultActive);
        EXPECT_EQ(ascii16(bus.name), dir == kInput ? "Stereo In" : "Stereo Out");
        EXPECT_NE(component.getBusInfo(kAudio, dir, 1, bus), kResultOk);
        EXPECT_NE(component.getBusInfo(kEvent, dir, 0, bus), kResultOk);
        EXPECT_EQ(component.activateBus(kAudio, dir, 0, 1), kResultOk);
        EXPECT_NE(component.activateBus(kAudio, dir, 1, 1), kResultOk);
    }
    EXPECT_EQ(instance.controller->createView("editor"), nullptr);
    EXPECT_EQ(instance.processor->getLatencySamples(), 0u);
    EXPECT_EQ(instance.processor->getTailSamples(), 0u);
}

// Values held in anything shared would show up twice here: when the second instance sets 0.75 over
// the first one's 0.25, and when it is destroyed while the first goes on. The values are binary
// fractions, exact in a float too, so plain equality is enough.
TEST(Instance, TwoInstancesKeepTheirOwnValues) {
    PluginInstance first;
    auto second = std::make_unique<PluginInstance>();
    ASSERT_EQ(first.controller->setParamNormalized(1, 0.25), kResultOk);
    ASSERT_EQ(second->controller->setParamNormalized(1, 0.75), kResultOk);
    EXPECT_EQ(first.controller->getParamNormalized(1), 0.25);
    second.reset();
    EXPECT_EQ(first.controller->getParamNormalized(1), 0.25);
    EXPECT_EQ(first.controller->setParamNormalized(2, 0.125), kResultOk);
    EXPECT_EQ(first.controller->getParamNormalized(2), 0.125);
}

// A copy under a name of its own is a separate module, so opening it runs
// the load entry although the test program holds the original already.
TEST(Vst3Module, LoadsServesAndUnloadsRepeatedly) {
    // The random number in the name keeps test programs running at the same time from sharing a
    // copy, and the original's extension is kept.
    const fs::path original(modulePath());
    fs::path copy = fs::temp_directory_path() /
                    ("Tonnerell3-lifecycle-" + std::to_string(std::random_device{}()) + original.extension().string());
    fs::copy_file(original, copy, fs::copy_options::overwrite_existing);
    // Later rounds load the module after a full unload, so anything the exit entry leaves behind
    // that stops a new start shows in round 1 or 2.
    for (int round = 0; round < 3; ++round) {
        std::string error;
        std::unique_ptr<Vst3Module> loaded = Vst3Module::open(copy.string(), error);
        ASSERT_TRUE(loaded) << "round " << round << ": " << error;
        IPluginFactory* f = loaded->factory();
        ASSERT_NE(f, nullptr);
        PClassInfo info;
        ASSERT_EQ(f->getClassInfo(0, &info), kResultOk);
        void* obj = nullptr;
        // Creates from the id the factory has just reported, as a host does, and not from the
        // constant in this file.
        ASSERT_EQ(f->createInstance(info.cid, IComponent::iid.data(), &obj), kResultOk);
        auto* component = static_cast<IComponent*>(obj);
        EXPECT_EQ(component->initialize(nullptr), kResultOk);
        EXPECT_EQ(component->terminate(), kResultOk);
        // The order matters: component, then factory, then close. Their code lives in the library,
        // so a release after unloading would call into unmapped memory. Both counts must reach 0,
        // which shows that terminate and the factory keep no stray reference.
        EXPECT_EQ(component->release(), 0u);
        EXPECT_EQ(f->release(), 0u) << "round " << round;
        EXPECT_TRUE(loaded->close());
        EXPECT_FALSE(Vst3Module::isLoaded(copy.string())) << "round " << round << ": still mapped after unloading";
    }
    // Windows refuses to delete a library that is still mapped, so removing
    // the copy also shows that the last unload went through.
    std::error_code removeError;
    // The overload with an error code does not throw, so a failed removal is reported with the
    // path and the system's message. It also returns false when the file is not there.
    EXPECT_TRUE(fs::remove(copy, removeError)) << copy.string() << ": " << removeError.message();
}

}  // namespace
