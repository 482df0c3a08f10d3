// The module's factory (IPluginFactory and its versions 2 and 3) and the
// records it fills: factory information and class information in ASCII and
// in UTF-16.
#pragma once

#include <cstddef>

#include "funknown.h"

namespace vst3 {

struct PFactoryInfo {
    enum FactoryFlags : int32 {
        kNoFlags = 0,
        kClassesDiscardable = 1 << 0,
        kLicenseCheck = 1 << 1,
        kComponentNonDiscardable = 1 << 3,
        kUnicode = 1 << 4
    };
    enum { kURLSize = 256, kEmailSize = 128, kNameSize = 64 };
    char8 vendor[kNameSize];
    char8 url[kURLSize];
    char8 email[kEmailSize];
    int32 flags;
};

struct PClassInfo {
    enum ClassCardinality : int32 { kManyInstances = 0x7FFFFFFF };
    enum { kCategorySize = 32, kNameSize = 64 };
    TUID cid;
    int32 cardinality;
    char8 category[kCategorySize];
    char8 name[kNameSize];
};

struct PClassInfo2 {
    enum { kVendorSize = 64, kVersionSize = 64, kSubCategoriesSize = 128 };
    TUID cid;
    int32 cardinality;
    char8 category[PClassInfo::kCategorySize];
    char8 name[PClassInfo::kNameSize];
    uint32 classFlags;
    char8 subCategories[kSubCategoriesSize];
    char8 vendor[kVendorSize];
    char8 version[kVersionSize];
    char8 sdkVersion[kVersionSize];
};

struct PClassInfoW {
    TUID cid;
    int32 cardinality;
    char8 category[PClassInfo::kCategorySize];
    char16 name[PClassInfo::kNameSize];
    uint32 classFlags;
    char8 subCategories[PClassInfo2::kSubCategoriesSize];
    char16 vendor[PClassInfo2::kVendorSize];
    char16 version[PClassInfo2::kVersionSize];
    char16 sdkVersion[PClassInfo2::kVersionSize];
};

static_assert(sizeof(PFactoryInfo) == 452);
static_assert(sizeof(PClassInfo) == 116);
static_assert(sizeof(PClassInfo2) == 440 && offsetof(PClassInfo2, classFlags) == 116);
static_assert(sizeof(PClassInfoW) == 696 && offsetof(PClassInfoW, classFlags) == 180 &&
              offsetof(PClassInfoW, sdkVersion) == 568);

class IPluginFactory : public FUnknown {
public:
    static constexpr UidWords iidWords{0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F};
    static constexpr Uid iid = platformUid(iidWords);

    // Fills info with the vendor's details.
    virtual tresult VST3_CALL getFactoryInfo(PFactoryInfo* info) = 0;
    // How many classes the factory makes.
    virtual int32 VST3_CALL countClasses() = 0;
    // Fills info for the class at index.
    virtual tresult VST3_CALL getClassInfo(int32 index, PClassInfo* info) = 0;
    // Creates an object of class cid and stores its interface iid in *obj.
    virtual tresult VST3_CALL createInstance(FIDString cid, FIDString iid, void** obj) = 0;

protected:
    ~IPluginFactory() = default;
};

class IPluginFactory2 : public IPluginFactory {
public:
    static constexpr UidWords iidWords{0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB};
    static constexpr Uid iid = platformUid(iidWords);

    // Class information with sub-categories, vendor and versions.
    virtual tresult VST3_CALL getClassInfo2(int32 index, PClassInfo2* info) = 0;

protected:
    ~IPluginFactory2() = default;
};

class IPluginFactory3 : public IPluginFactory2 {
public:
    static constexpr UidWords iidWords{0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931};
    static constexpr Uid iid = platformUid(iidWords);

    // Class information with UTF-16 names.
    virtual tresult VST3_CALL getClassInfoUnicode(int32 index, PClassInfoW* info) = 0;
    // The host's context for the factory.
    virtual tresult VST3_CALL setHostContext(FUnknown* context) = 0;

protected:
    ~IPluginFactory3() = default;
};

// Class categories.
inline constexpr const char* kVstAudioEffectClass = "Audio Module Class";
inline constexpr const char* kVstComponentControllerClass = "Component Controller Class";

// Class flags of PClassInfo2 and PClassInfoW.
enum ComponentFlags : uint32 { kDistributable = 1 << 0, kSimpleModeSupported = 1 << 1 };

}  // namespace vst3
