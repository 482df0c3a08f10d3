// The identities preset files carry: VST3 class identifiers as the same text
// whichever byte order a platform keeps them in, and the two builds of
// Tonnerell3 standing for each other.
#include <gtest/gtest.h>

#include "plugin_identity.h"
#include "plugins/shared_state_builds.h"
#include "plugins/vst3/vst3_class_id.h"

namespace render {
namespace {

TEST(PresetIdentity, ClassIdTextIsTheWordsInEitherByteOrder) {
    const vst3::UidWords words{0xB9871FFE, 0x4BFF4B8C, 0xA19B5AF2, 0x99C8D62D};
    for (const vst3::UidOrder order : {vst3::UidOrder::plain, vst3::UidOrder::com}) {
        const vst3::Uid uid = vst3::makeUid(words, order);
        const vst3::UidWords read = uidWords(uid.data(), order);
        EXPECT_EQ(classIdText(read), "B9871FFE4BFF4B8CA19B5AF299C8D62D");
    }
    // The byte orders do differ: reading COM bytes as plain gives another text.
    EXPECT_NE(classIdText(uidWords(vst3::makeUid(words, vst3::UidOrder::com).data(), vst3::UidOrder::plain)),
              "B9871FFE4BFF4B8CA19B5AF299C8D62D");
}

TEST(PresetIdentity, EachTonnerell3BuildReadsTheOthersFiles) {
    const std::int32_t tnlc = vst::fourCharCode("tnlc");
    const std::string classId = "B9871FFE4BFF4B8CA19B5AF299C8D62D";
    EXPECT_EQ(vst3IdentityOf({tnlc, 1, std::nullopt}), classId);
    EXPECT_EQ(vst2IdentityOf({std::nullopt, 0, classId}), tnlc);
    // The tool's table holds the identity the VST3 build declares.
    const vst3::UidWords declared = tonnerell3::vst3_shell::kClassIdWords;
    EXPECT_EQ(classIdText(kSharedStateBuilds[0].classId), classIdText(declared));
    // Any other plug-in keeps to its own format's files.
    EXPECT_EQ(vst3IdentityOf({vst::fourCharCode("abcd"), 1, std::nullopt}), std::nullopt);
    EXPECT_EQ(vst2IdentityOf({std::nullopt, 0, "0123456789ABCDEF0123456789ABCDEF"}), std::nullopt);
    EXPECT_EQ(vst2IdentityOf({}), std::nullopt);
}

// The CLAP build, known by its descriptor's id, takes the files of both;
// another CLAP plug-in takes none.
TEST(PresetIdentity, TheClapBuildReadsTheVstBuildsFiles) {
    const PresetIdentity clap{std::nullopt, 0, std::nullopt, "com.mossglider.tonnerell3"};
    EXPECT_EQ(vst2IdentityOf(clap), vst::fourCharCode("tnlc"));
    EXPECT_EQ(vst3IdentityOf(clap), "B9871FFE4BFF4B8CA19B5AF299C8D62D");
    const PresetIdentity other{std::nullopt, 0, std::nullopt, "org.example.other"};
    EXPECT_EQ(vst2IdentityOf(other), std::nullopt);
    EXPECT_EQ(vst3IdentityOf(other), std::nullopt);
}

}  // namespace
}  // namespace render
