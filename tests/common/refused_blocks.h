// Blocks a plug-in must refuse, in no format's words: the frames, buses and
// channel pointers a host may get wrong. Each format's misuse test builds
// its own block record from a BlockShape, so that one table of wrong shapes
// serves every format, and adds the mistakes only its format can make.
#pragma once

#include <cstdint>
#include <initializer_list>

#include <gtest/gtest.h>

namespace testcommon {

// A stereo block as a host claims it, before it becomes a format's record.
struct BlockShape {
    std::uint32_t frames = 32;                      // frames the block claims
    std::uint32_t inputBuses = 1, outputBuses = 1;  // buses (CLAP: ports) it claims
    bool inputBusList = true, outputBusList = true;  // the bus arrays are there
    std::uint32_t inputChannels = 2, outputChannels = 2;
    bool inputChannelList = true, outputChannelList = true;  // the channel pointer arrays are there
    int nullInputChannel = -1, nullOutputChannel = -1;       // a channel pointer set null; -1: none
};

struct WrongShape {
    const char* what;
    void (*spoil)(BlockShape&);
};

// The wrong shapes of a block whose frames are the set-up's largest block.
inline constexpr WrongShape kWrongShapes[] = {
    {"more frames than the set-up's largest block", [](BlockShape& s) { ++s.frames; }},
    {"no input bus", [](BlockShape& s) { s.inputBuses = 0; }},
    {"no output bus", [](BlockShape& s) { s.outputBuses = 0; }},
    {"null input buses", [](BlockShape& s) { s.inputBusList = false; }},
    {"null output buses", [](BlockShape& s) { s.outputBusList = false; }},
    {"a mono input bus", [](BlockShape& s) { s.inputChannels = 1; }},
    {"a mono output bus", [](BlockShape& s) { s.outputChannels = 1; }},
    {"no input channels", [](BlockShape& s) { s.inputChannelList = false; }},
    {"no output channels", [](BlockShape& s) { s.outputChannelList = false; }},
    {"a null input channel", [](BlockShape& s) { s.nullInputChannel = 1; }},
    {"a null output channel", [](BlockShape& s) { s.nullOutputChannel = 0; }},
};

// A mistake only one format can make, done to its block record.
template <typename Block>
struct FormatMistake {
    const char* what;
    void (*spoil)(Block&);
};

// Every wrong shape of shape, then every one of the format's own mistakes on
// a Block(shape), each on a fresh block: refuses(block) processes it and
// answers whether the plug-in refused it, and no sample may be written.
template <typename Block, typename Refuses>
void expectEveryWrongBlockRefused(const BlockShape& shape, std::initializer_list<FormatMistake<Block>> own,
                                  Refuses refuses) {
    for (const WrongShape& wrong : kWrongShapes) {
        BlockShape spoilt = shape;
        wrong.spoil(spoilt);
        Block block(spoilt);
        EXPECT_TRUE(refuses(block)) << wrong.what;
        EXPECT_TRUE(block.untouched()) << wrong.what;
    }
    for (const FormatMistake<Block>& mistake : own) {
        Block block(shape);
        mistake.spoil(block);
        EXPECT_TRUE(refuses(block)) << mistake.what;
        EXPECT_TRUE(block.untouched()) << mistake.what;
    }
}

}  // namespace testcommon
