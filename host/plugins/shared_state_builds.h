// Plug-ins whose VST 2.4, VST3 and CLAP builds keep the same state, so that
// each build reads the preset files of the others: Tonnerell3, whose VST3
// component state and CLAP state are its VST 2.4 chunk.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "aeffect.h"
#include "plugins/effect.h"
#include "plugins/vst3/vst3_class_id.h"

namespace render {

struct SharedStateBuild {
    std::int32_t uniqueId;     // of the VST 2.4 build
    vst3::UidWords classId;    // of the VST3 build's processor
    const char* clapId;        // of the CLAP build's descriptor
};

// The identities as the plug-ins publish them (they never change); the tool
// knows the plug-ins only from outside, as any host does.
inline constexpr std::array<SharedStateBuild, 1> kSharedStateBuilds{{
    {vst::fourCharCode("tnlc"), {0xB9871FFE, 0x4BFF4B8C, 0xA19B5AF2, 0x99C8D62D}, "com.mossglider.tonnerell3"},
}};

// The shared-state plug-in that identity is a build of, if any. Pure.
inline const SharedStateBuild* sharedStateBuildOf(const PresetIdentity& identity) {
    for (const SharedStateBuild& build : kSharedStateBuilds) {
        if (identity.uniqueId == build.uniqueId || identity.classId == classIdText(build.classId) ||
            identity.clapId == build.clapId)
            return &build;
    }
    return nullptr;
}

// The VST 2.4 unique id preset files for a plug-in of that identity carry:
// its own, or its VST 2.4 build's. Pure.
inline std::optional<std::int32_t> vst2IdentityOf(const PresetIdentity& identity) {
    if (identity.uniqueId) return identity.uniqueId;
    if (const SharedStateBuild* build = sharedStateBuildOf(identity)) return build->uniqueId;
    return std::nullopt;
}

// The VST3 class identifier preset files for it carry: its own, or its
// VST3 build's. Pure.
inline std::optional<std::string> vst3IdentityOf(const PresetIdentity& identity) {
    if (identity.classId) return identity.classId;
    if (const SharedStateBuild* build = sharedStateBuildOf(identity)) return classIdText(build->classId);
    return std::nullopt;
}

}  // namespace render
