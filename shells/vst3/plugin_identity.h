// Who the VST3 plug-in is to hosts: what the factory tells them about the
// one class it makes. The class identifier is stored in hosts' projects and
// presets: it never changes.
#pragma once

#include "uid.h"

namespace tonnerell3::vst3_shell {

// B9871FFE-4BFF-4B8C-A19B-5AF299C8D62D
inline constexpr vst3::UidWords kClassIdWords{0xB9871FFE, 0x4BFF4B8C, 0xA19B5AF2, 0x99C8D62D};
inline constexpr vst3::Uid kClassId = vst3::platformUid(kClassIdWords);

inline constexpr const char* kSubCategories = "Fx|EQ";
// The interface version the class is written against.
inline constexpr const char* kSdkVersion = "VST 3.7.0";

}  // namespace tonnerell3::vst3_shell
