// Plug-ins whose VST 2.4 and VST3 builds keep the same state, so that each
// build reads the preset files of the other: Tonnerell3, whose VST3
// component state is its VST 2.4 chunk.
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
};

// The identities as the plug-ins publish them (they never change); the tool
// knows the plug-ins only from outside, as any host does.
inline constexpr std::array<SharedStateBuild, 1> kSharedStateBuilds{{
    {vst::fourCharCode("tnlc"), {0xB9871FFE, 0x4BFF4B8C, 0xA19B5AF2, 0x99C8D62D}},
}};

// The VST 2.4 unique id preset files for a plug-in of that identity carry:
// its own, or its VST 2.4 build's. Pure.
inline std::optional<std::int32_t> vst2IdentityOf(const PresetIdentity& identity) {
    if (identity.uniqueId) return identity.uniqueId;
    for (const SharedStateBuild& build : kSharedStateBuilds)
        if (identity.classId == classIdText(build.classId)) return build.uniqueId;
    return std::nullopt;
}

// The VST3 class identifier preset files for it carry: its own, or its
// VST3 build's. Pure.
inline std::optional<std::string> vst3IdentityOf(const PresetIdentity& identity) {
    if (identity.classId) return identity.classId;
    for (const SharedStateBuild& build : kSharedStateBuilds)
        if (identity.uniqueId == build.uniqueId) return classIdText(build.classId);
    return std::nullopt;
}

}  // namespace render
