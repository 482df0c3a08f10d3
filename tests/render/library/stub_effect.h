// An effect of any shape, for the parts of the tool that only ask an
// effect about itself: channels, parameter names, chunk.
#pragma once

#include <string>
#include <vector>

#include "plugins/effect.h"

namespace render {

// Answers queries from what its constructor was given and keeps parameter values in memory. The
// process overloads and the calls around them are empty, so output buffers stay as the caller left
// them. A name's position in the constructor's list is the index that parameterNames reports and
// setParameter takes.
class StubEffect final : public Effect {
public:
    // Values start at -1, which value() returns until setParameter stores another.
    StubEffect(int inputs, int outputs, std::vector<std::string> parameters = {})
        : Effect("stub.so"), inputs_(inputs), outputs_(outputs), parameters_(std::move(parameters)), values_(parameters_.size(), -1.0f) {}

    float value(std::size_t index) const { return values_.at(index); }

    std::string effectName() const override { return "Stub"; }
    int numInputs() const override { return inputs_; }
    int numOutputs() const override { return outputs_; }
    bool processes(bool) const override { return true; }
    std::vector<ParameterName> parameterNames() const override {
        std::vector<ParameterName> names;
        for (std::size_t i = 0; i < parameters_.size(); ++i)
            names.push_back({static_cast<std::int32_t>(i), parameters_[i]});
        return names;
    }
    // Stores the value unclamped. A negative index becomes a huge size_t, so at() throws
    // std::out_of_range as it does past the end.
    void setParameter(std::int32_t index, float value) override { values_.at(static_cast<std::size_t>(index)) = value; }
    float parameterValue(std::int32_t index) const override { return values_.at(static_cast<std::size_t>(index)); }
    PresetIdentity presetIdentity() const override { return {}; }
    void applyPreset(const std::string&) override {}
    std::optional<std::string> noChunkReason() const override { return "keeps no chunk"; }
    std::vector<unsigned char> chunk() const override { return {}; }
    void setChunk(std::vector<unsigned char>) override {}
    void prepare(float, std::int32_t, bool) override {}
    void start() override {}
    void stop() override {}
    void process(float* const*, float* const*, std::int32_t) override {}
    void process(double* const*, double* const*, std::int32_t) override {}
    Listing listing() override { return {}; }

private:
    int inputs_, outputs_;
    // Must stay declared before values_, whose initializer reads this vector's size after the
    // names are moved in.
    std::vector<std::string> parameters_;
    std::vector<float> values_;
};

}  // namespace render
