// The interface identifiers as published, in both byte orders. The expected
// bytes come from the published text form, not from the words in the
// headers, so a wrong word or a wrong permutation fails here.
#include <gtest/gtest.h>

#include <string>

#include "audio_processor.h"
#include "component.h"
#include "edit_controller.h"
#include "host_application.h"
#include "plugin_factory.h"
#include "published_uid.h"

using namespace vst3;
using vst3host::comBytesOf;
using vst3host::plainBytesOf;
using vst3host::platformBytesOf;

namespace {

// One row per interface. The text is the expected side, while the words and the platform bytes are
// taken from the header under test.
struct Published {
    const char* name;
    const char* text;  // XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX
    UidWords words;
    Uid platform;
};

// Takes the name, the words and the finished identifier from one argument, so a row cannot mix two
// interfaces.
#define ROW(Interface, text) {#Interface, text, Interface::iidWords, Interface::iid}
const Published kInterfaces[] = {
    ROW(FUnknown, "00000000-0000-0000-C000-000000000046"),
    ROW(IPluginFactory, "7A4D811C-5211-4A1F-AED9-D2EE0B43BF9F"),
    ROW(IPluginFactory2, "0007B650-F24B-4C0B-A464-EDB9F00B2ABB"),
    ROW(IPluginFactory3, "4555A2AB-C123-4E57-9B12-291036878931"),
    ROW(IPluginBase, "22888DDB-156E-45AE-8358-B34808190625"),
    ROW(IComponent, "E831FF31-F2D5-4301-928E-BBEE25697802"),
    ROW(IAudioProcessor, "42043F99-B7DA-453C-A569-E79D9AAEC33D"),
    ROW(IEditController, "DCD7BBE3-7742-448D-A874-AACC979C759E"),
    ROW(IBStream, "C3BF6EA2-3099-4752-9B6B-F9901EE33E9B"),
    ROW(IParameterChanges, "A4779663-0BB6-4A56-B443-84A8466FEB9D"),
    ROW(IParamValueQueue, "01263A18-ED07-4F6F-98C9-D3564686F9BA"),
    ROW(IComponentHandler, "93A0BEA3-0BD0-45DB-8E89-0B0CC1E46AC6"),
    ROW(IConnectionPoint, "70A4156F-6E6E-4026-9891-48BFAA60D8D1"),
    ROW(IHostApplication, "58E595CC-DB2D-4969-8B6A-AF8C36A664E5"),
};
#undef ROW

// Built from a pair of iterators so that zero bytes are kept. The identifier of FUnknown is mostly
// zeros and would be cut short as a C string.
std::string bytesOf(const Uid& uid) { return std::string(uid.bytes.begin(), uid.bytes.end()); }

// Checks the words alone, with no bytes swapped, so a failure here points to a mistyped word and
// not to the permutation.
TEST(Identifiers, PlainOrderIsThePublishedTextReadLeftToRight) {
    for (const Published& row : kInterfaces) {
        ASSERT_EQ(bytesOf(makeUid(row.words, UidOrder::plain)), plainBytesOf(row.text)) << row.name;
    }
}

// For IComponent the text begins E831FF31-F2D5-4301, which becomes 31 FF 31 E8, D5 F2, 01 43 in
// this order. The last eight bytes stay as they are written.
TEST(Identifiers, ComOrderSwapsTheFirstWordAndEachHalfOfTheSecond) {
    for (const Published& row : kInterfaces) EXPECT_EQ(bytesOf(makeUid(row.words, UidOrder::com)), comBytesOf(row.text)) << row.name;
}

TEST(Identifiers, EachInterfaceUsesThisPlatformsOrder) {
    for (const Published& row : kInterfaces) EXPECT_EQ(bytesOf(row.platform), platformBytesOf(row.text)) << row.name;
}

TEST(Identifiers, AreDistinctAndCompareByAllSixteenBytes) {
    // Comparing the rows' addresses makes a row equal only to itself: of the 14 by 14 pairs, just
    // the 14 on the diagonal may match. An identifier pasted twice fails here.
    for (const Published& a : kInterfaces)
        for (const Published& b : kInterfaces) EXPECT_EQ(sameUid(a.platform.data(), b.platform), &a == &b) << a.name << " " << b.name;
    // Flips the lowest bit of one byte at a time, so a comparison that skips any of the sixteen
    // positions is caught, and the message names the byte.
    for (int i = 0; i < 16; ++i) {
        Uid changed = IComponent::iid;
        changed.bytes[std::size_t(i)] ^= 1;
        EXPECT_FALSE(sameUid(changed.data(), IComponent::iid)) << "byte " << i;
    }
    // A null identifier matches nothing, which lets a query with a null argument end as a refusal.
    EXPECT_FALSE(sameUid(nullptr, IComponent::iid));
}

}  // namespace
