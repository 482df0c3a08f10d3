// Values handed to the processor the way a host does: the controller told
// through setParamNormalized, the processor through a queue point in a
// block of no frames. The instance must be active.
#pragma once

#include <initializer_list>
#include <utility>

#include <gtest/gtest.h>

#include "host_parameter_changes.h"
#include "plugin_instance.h"

namespace vst3host {

inline void handToProcessor(PluginInstance& instance,
                            std::initializer_list<std::pair<vst3::ParamID, vst3::ParamValue>> values) {
    ParameterChanges changes;
    for (const auto& [id, value] : values) {
        EXPECT_EQ(instance.controller->setParamNormalized(id, value), vst3::kResultOk);
        changes.add(id, {{0, value}});
    }
    vst3::ProcessData flush{};
    flush.symbolicSampleSize = instance.sampleSize;
    flush.inputParameterChanges = &changes;
    EXPECT_EQ(instance.process(flush), vst3::kResultOk) << "a block of no frames carrying the values";
}

}  // namespace vst3host
