// What the tool answers when a plug-in calls back, seen from a plug-in.
#include "sound_fixture.h"

namespace rendertest {
namespace {

using HostCallbackTest = SoundFolder;

TEST_F(HostCallbackTest, AnswersTheUsualQueriesAndZeroForTheRest) {
    const ToolResult result =
        run({"--plugin", hostProbePluginPath(), "--block-size", "256", "--save-chunk", "answers.txt"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(readBytes("answers.txt"),
              "version=2400\n"
              "sampleRate=44100\n"
              "blockSize=256\n"
              "processLevel=4\n"
              "vendor=1 mossglider\n"
              "product=1 tonnerell3-render\n"
              "vendorVersion=1000\n"
              "canDoStartStop=1\n"
              "canDoUnknown=0\n"
              "time=0\n"
              "unknownRequest=0\n");
}

}  // namespace
}  // namespace rendertest
