/*
 * Describes the effect class to a VST3 host and creates its instances through one static factory
 * object. A host obtains the factory from acquire, reads a class record in one of three versions,
 * and passes the class identifier back to createInstance. Templates fill the fields the records
 * share, so the versions agree. References are counted as the interface expects, but the count
 * does not decide the factory's lifetime.
 */
#include "factory.h"

#include "identity.h"
#include "plugin_identity.h"
#include "text16.h"
#include "tone_plugin.h"

namespace tonnerell3::vst3_shell {

using namespace vst3;

namespace {

Factory theFactory;

// Texts of the records: 8-bit in PClassInfo and PClassInfo2, UTF-16 in PClassInfoW.
template <std::size_t N>
void copyField(const char* text, char8 (&out)[N]) {
    // The field's element type picks the overload, which lets fillDetails serve the 8-bit and the
    // UTF-16 record with the same lines.
    copyToString8(text, out);
}
template <std::size_t N>
void copyField(const char* text, char16 (&out)[N]) {
    copyToString16(text, out);
}

// The fields every class-information record shares.
template <typename Info>
void fillCommon(Info& info) {
    for (std::size_t i = 0; i < 16; ++i) info.cid[i] = kClassId.bytes[i];
    info.cardinality = PClassInfo::kManyInstances;
    // The category is 8-bit text in all three records, hence the direct call instead of copyField;
    // the same holds for subCategories below.
    copyToString8(kVstAudioEffectClass, info.category);
    copyField(core::kEffectName, info.name);
}

// The further fields of versions 2 and 3.
template <typename Info>
void fillDetails(Info& info) {
    fillCommon(info);
    info.classFlags = 0;
    copyToString8(kSubCategories, info.subCategories);
    copyField(core::kVendor, info.vendor);
    copyField(core::kVersionString, info.version);
    copyField(kSdkVersion, info.sdkVersion);
}

}  // namespace

Factory* Factory::acquire() noexcept {
    // This reference belongs to the caller, who gives it back through release.
    theFactory.addRef();
    return &theFactory;
}

tresult Factory::queryInterface(const TUID iid, void** obj) {
    if (obj == nullptr) return kInvalidArgument;
    *obj = nullptr;
    // These interfaces form a single line of inheritance, so one pointer answers all four
    // identifiers.
    if (!sameUid(iid, FUnknown::iid) && !sameUid(iid, IPluginFactory::iid) && !sameUid(iid, IPluginFactory2::iid) &&
        !sameUid(iid, IPluginFactory3::iid))
        return kNoInterface;
    *obj = static_cast<IPluginFactory3*>(this);
    addRef();
    return kResultOk;
}

uint32 Factory::addRef() { return references.fetch_add(1, std::memory_order_relaxed) + 1; }

// The object outlives every count; a release below zero is ignored.
uint32 Factory::release() {
    // A plain subtraction at 0 would wrap to 4294967295. When the exchange fails, it reloads count
    // and the loop tests it again; when it succeeds, count still holds the old value, so going
    // from 2 stores 1 and returns 1.
    uint32 count = references.load(std::memory_order_relaxed);
    while (count > 0 && !references.compare_exchange_weak(count, count - 1, std::memory_order_acq_rel)) {
    }
    return count > 0 ? count - 1 : 0;
}

tresult Factory::getFactoryInfo(PFactoryInfo* info) {
    if (info == nullptr) return kInvalidArgument;
    copyToString8(core::kVendor, info->vendor);
    copyToString8("", info->url);
    copyToString8("", info->email);
    info->flags = PFactoryInfo::kUnicode;
    return kResultOk;
}

// The three class getters accept index 0 alone and createInstance knows one identifier, so another
// class would mean changing them all.
int32 Factory::countClasses() { return 1; }

tresult Factory::getClassInfo(int32 index, PClassInfo* info) {
    if (index != 0 || info == nullptr) return kInvalidArgument;
    fillCommon(*info);
    return kResultOk;
}

tresult Factory::getClassInfo2(int32 index, PClassInfo2* info) {
    if (index != 0 || info == nullptr) return kInvalidArgument;
    fillDetails(*info);
    return kResultOk;
}

tresult Factory::getClassInfoUnicode(int32 index, PClassInfoW* info) {
    if (index != 0 || info == nullptr) return kInvalidArgument;
    fillDetails(*info);
    return kResultOk;
}

tresult Factory::createInstance(FIDString cid, FIDString iid, void** obj) {
    if (obj == nullptr) return kInvalidArgument;
    *obj = nullptr;
    // Checked before anything is created, so a wrong class costs no allocation.
    if (!sameUid(cid, kClassId)) return kNoInterface;
    TonePlugin* plugin = TonePlugin::create();
    if (plugin == nullptr) return kOutOfMemory;
    // On success this adds the host's reference, and the release below leaves that one. For an
    // interface the plug-in lacks, none is added, so the release destroys the new instance and obj
    // stays null.
    const tresult result = plugin->queryInterface(iid, obj);
    plugin->release();  // the creation's own reference; the host holds the other, if any
    return result;
}

// The factory needs nothing from its host.
tresult Factory::setHostContext(FUnknown* /*context*/) { return kResultOk; }

}  // namespace tonnerell3::vst3_shell
