// The host side of the plug-in interface: what the tool answers when an
// effect calls back, and the per-effect facts those answers come from.
#pragma once

#include "aeffect.h"
#include "plugins/effect.h"

namespace render {

// What the host has told one effect; the callback finds it through the
// AEffect's user field, which the interface reserves for the host.
struct HostContext {
    float sampleRate = kDefaultSampleRate;
    vst::int32 blockSize = kDefaultBlockSize;
};

// The callback handed to a plug-in's entry. Answers audioMasterVersion with
// 2400, the host's identity, sample rate, block size and offline process
// level; 0 for everything else. Any thread; allocates nothing.
vst::intptr VST_CALL hostCallback(vst::AEffect* effect, vst::int32 opcode, vst::int32 index, vst::intptr value,
                                  void* ptr, float opt);

}  // namespace render
