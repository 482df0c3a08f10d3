// The entry, the AEffect record and the identity and capability answers, as
// a host sees them.
#include <gtest/gtest.h>

#include <cstring>

#include "test_host.h"

using namespace vst;
using testhost::Effect;
using testhost::HostCallback;

namespace {

// Checks what a host learns from the entry, from the record it returns and from the dispatcher's
// answers. The host callback's version answer and call log are static and so shared by all tests,
// which is why the fixture sets both before each test and puts the version back afterwards.
// Creating an instance logs a call itself, so a test that counts later calls has to clear the log
// after building its Effect. Text answers go into buffers prefilled with a marker byte, which
// makes a stray write visible.
class EntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        HostCallback::versionAnswer = kVstVersion;
        HostCallback::calls.clear();
    }
    // A version answer of 0 left behind would make the entry refuse an instance to whichever test
    // ran next in this program, also outside this fixture.
    void TearDown() override { HostCallback::versionAnswer = kVstVersion; }
};

TEST_F(EntryTest, BothEntryNamesCreateAnInstanceAfterAskingTheHostVersion) {
    for (const char* name : {"VSTPluginMain", "main"}) {
        // Cleared for each name, so that the count of one below covers this creation alone.
        HostCallback::calls.clear();
        Effect effect(name);
        ASSERT_TRUE(effect) << name;
        ASSERT_EQ(HostCallback::calls.size(), 1u) << name;
        EXPECT_EQ(HostCallback::calls[0].opcode, audioMasterVersion);
        // The version is asked before the host has any record, hence the null effect.
        EXPECT_EQ(HostCallback::calls[0].effect, nullptr);
        // Written as a number here and as kEffectMagic in the record test, so a wrong constant
        // cannot agree with itself unnoticed.
        EXPECT_EQ(effect.aeffect()->magic, 0x56737450);
    }
}

TEST_F(EntryTest, HostAnsweringVersionZeroGetsNull) {
    HostCallback::versionAnswer = 0;
    Effect effect;
    EXPECT_FALSE(effect);
}

TEST_F(EntryTest, RecordHoldsTheEffectsInterfaceValues) {
    Effect effect;
    const AEffect& e = *effect.aeffect();
    EXPECT_EQ(e.magic, kEffectMagic);
    EXPECT_EQ(e.numPrograms, 0);
    EXPECT_EQ(e.numParams, 3);
    EXPECT_EQ(e.numInputs, 2);
    EXPECT_EQ(e.numOutputs, 2);
    // Compared as a whole, 0x1030, so an additional flag fails just as a missing one does.
    EXPECT_EQ(e.flags, 0x10 | 0x20 | 0x1000);
    EXPECT_EQ(e.initialDelay, 0);
    EXPECT_EQ(e.ioRatio, 1.0f);
    EXPECT_NE(e.object, nullptr);
    EXPECT_EQ(e.user, nullptr);
    EXPECT_EQ(e.uniqueID, 0x746E6C63);
    EXPECT_EQ(e.version, 1);
    EXPECT_NE(e.dispatcher, nullptr);
    EXPECT_NE(e.setParameter, nullptr);
    EXPECT_NE(e.getParameter, nullptr);
    EXPECT_NE(e.processReplacing, nullptr);
    EXPECT_NE(e.processDoubleReplacing, nullptr);
    // Fatal, unlike the checks above, because the pointer is called below.
    ASSERT_NE(e.process, nullptr);

    // The deprecated accumulating entry does nothing at all.
    float in[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    // Starting from 7 tells the possible effects apart: adding the input would give 7.5, copying
    // it 0.5 and clearing 0.
    float out[4] = {7, 7, 7, 7};
    float* inputs[2] = {in, in + 2};
    float* outputs[2] = {out, out + 2};
    e.process(effect.aeffect(), inputs, outputs, 2);
    for (float v : out) EXPECT_EQ(v, 7.0f);
}

// One dispatcher call and its expected answer; name only labels a failure.
struct RequestCase {
    const char* name;
    int32 opcode;
    int32 index;
    intptr value;
    intptr answer;
};

TEST_F(EntryTest, RequestsGetTheInterfaceAnswers) {
    // The requests run in this order on one instance. effCanBeAutomated answers 1 even for index
    // 99, so that answer does not depend on the index being a parameter.
    const RequestCase cases[] = {
        {"effOpen", effOpen, 0, 0, 0},
        {"effSetSampleRate", effSetSampleRate, 0, 0, 0},
        {"effSetBlockSize", effSetBlockSize, 0, 512, 0},
        {"effMainsChanged off", effMainsChanged, 0, 0, 0},
        {"effMainsChanged on", effMainsChanged, 0, 1, 0},
        {"effIdentify", effIdentify, 0, 0, 0x4E764566},
        {"effGetPlugCategory", effGetPlugCategory, 0, 0, 1},
        {"effGetVendorVersion", effGetVendorVersion, 0, 0, 1000},
        {"effGetTailSize", effGetTailSize, 0, 0, 0},
        {"effGetVstVersion", effGetVstVersion, 0, 0, 2400},
        {"effSetProgram", effSetProgram, 0, 0, 0},
        {"effGetProgram", effGetProgram, 0, 0, 0},
        {"effCanBeAutomated 0", effCanBeAutomated, 0, 0, 1},
        {"effCanBeAutomated 2", effCanBeAutomated, 2, 0, 1},
        {"effCanBeAutomated 99", effCanBeAutomated, 99, 0, 1},
        {"effString2Parameter", effString2Parameter, 0, 0, 0},
        {"effGetProgramNameIndexed", effGetProgramNameIndexed, 0, 0, 0},
        {"effGetParameterProperties", effGetParameterProperties, 0, 0, 0},
        {"effEditGetRect", effEditGetRect, 0, 0, 0},
        {"effEditOpen", effEditOpen, 0, 0, 0},
        {"effProcessEvents", effProcessEvents, 0, 0, 0},
        {"effStartProcess", effStartProcess, 0, 0, 0},
        {"unknown 9999", 9999, 0, 0, 0},
        {"negative -1", -1, 0, 0, 0},
    };
    Effect effect;
    // A real buffer, so that an answer of 0 cannot come from a missing pointer; null pointers have
    // their own test below.
    char scratch[256] = "";
    for (const RequestCase& c : cases) {
        EXPECT_EQ(effect.dispatch(c.opcode, c.index, c.value, scratch), c.answer) << c.name;
    }
}

TEST_F(EntryTest, CloseAnswersOne) {
    Effect effect;
    EXPECT_EQ(effect.close(), 1);
}

TEST_F(EntryTest, MainsChangedMakesNoHostCall) {
    Effect effect;
    // Drops the version request logged while the instance was created.
    HostCallback::calls.clear();
    effect.dispatch(effMainsChanged, 0, 1);
    effect.dispatch(effMainsChanged, 0, 0);
    effect.dispatch(effMainsChanged, 0, 1);
    EXPECT_TRUE(HostCallback::calls.empty());
}

TEST_F(EntryTest, CanDoAnswersOneOnlyForItsExactTexts) {
    // The near misses rule out looser matching: "x2in2" is a beginning of a known text,
    // "x2in2outs" runs past one, and others differ by a trailing space or a capital letter.
    const struct {
        const char* text;
        intptr answer;
    } cases[] = {
        {"plugAsChannelInsert", 1},
        {"plugAsSend", 1},
        {"x2in2out", 1},
        {"receiveVstMidiEvent", -1},
        {"", -1},
        {"plugAs", -1},
        {"x2in2", -1},
        {"x2in2outs", -1},
        {"plugAsSend ", -1},
        {"PlugAsSend", -1},
        {"X2in2out", -1},
        {"bypass", -1},
    };
    Effect effect;
    for (const auto& c : cases) {
        EXPECT_EQ(effect.dispatch(effCanDo, 0, 0, const_cast<char*>(c.text)), c.answer) << '"' << c.text << '"';
    }
    // A missing text is no capability either; the answer is still never 0.
    EXPECT_EQ(effect.dispatch(effCanDo, 0, 0, nullptr), -1);
}

// A text request writes exactly cap + 1 bytes: the text, zeros to position
// cap, and nothing past it.
void expectBoundedText(const std::vector<unsigned char>& buffer, const char* text, std::size_t cap) {
    const std::size_t length = std::strlen(text);
    // At least one byte must lie beyond position cap, or the last loop would have nothing to
    // check.
    ASSERT_GT(buffer.size(), cap + 1);
    EXPECT_EQ(std::memcmp(buffer.data(), text, length), 0) << text;
    // For "Tonnerell3" with cap 32, bytes 10 to 32 must be zero and bytes 33 to 127 must still
    // hold 0xAA.
    for (std::size_t i = length; i <= cap; ++i) EXPECT_EQ(buffer[i], 0) << text << " byte " << i;
    for (std::size_t i = cap + 1; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0xAA) << text << " byte " << i;
}

TEST_F(EntryTest, IdentityTextsAreBoundedCopies) {
    Effect effect;
    const struct {
        int32 opcode;
        const char* text;
        std::size_t cap;
    } cases[] = {
        {effGetEffectName, "Tonnerell3", 32},
        {effGetVendorString, "mossglider", 64},
        {effGetProductString, "mossglider Tonnerell3", 64},
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> buffer(128, 0xAA);
        EXPECT_EQ(effect.dispatch(c.opcode, 0, 0, buffer.data()), 1) << c.text;
        expectBoundedText(buffer, c.text, c.cap);
    }
}

TEST_F(EntryTest, TextRequestsWithoutBufferAreIgnored) {
    Effect effect;
    // The value 12 is a full chunk's length, so effSetChunk is turned down for its null data and
    // not for being short.
    for (int32 opcode : {effGetEffectName, effGetVendorString, effGetProductString, effGetProgramName,
                         effSetProgramName, effGetParamName, effGetParamLabel, effGetParamDisplay, effGetChunk,
                         effSetChunk, effString2Parameter, effGetProgramNameIndexed, effGetParameterProperties}) {
        EXPECT_EQ(effect.dispatch(opcode, 0, 12, nullptr), 0) << "opcode " << opcode;
    }
    // The ignored requests must not have altered the stored name or a setting either.
    EXPECT_EQ(effect.text(effGetProgramName), "Default");
    EXPECT_EQ(effect.getParameter(0), 0.5f);
}

TEST_F(EntryTest, InstancesAreIndependentAndOutliveEachOther) {
    // Held by pointer so that it can be destroyed while second lives on.
    auto first = std::make_unique<Effect>();
    Effect second;
    first->setParameter(1, 0.9f);
    first->dispatch(effSetProgramName, 0, 0, const_cast<char*>("First"));
    EXPECT_EQ(second.getParameter(1), 0.5f);
    EXPECT_EQ(second.text(effGetProgramName), "Default");
    EXPECT_EQ(first->close(), 1);
    first.reset();

    double in[8] = {0.1, -0.2, 0.3, -0.4, 0.1, -0.2, 0.3, -0.4};
    double out[8] = {};
    // Four frames per channel. With every setting still at 0.5 the output is expected to equal the
    // input to within 1e-12, so anything disturbed by closing the first instance would show in the
    // audio.
    second.process(in, in + 4, out, out + 4, 4);
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(out[i], in[i], 1e-12);
    EXPECT_EQ(second.getParameter(1), 0.5f);
}

}  // namespace
