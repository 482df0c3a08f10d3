// The one printer of --list: fields in one value column, tables with a
// count, an optional header and padded columns (the last one never); a
// cell too long for its column still ends in a space, and widths count
// characters, not bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "plugins/listing_text.h"

namespace render {
namespace {

// Listings are built by hand, printed into a string and compared whole, so padding and trailing
// spaces count as much as the words. The number and byte formatters are checked apart from the
// printer.
std::string printed(const Listing& listing) {
    std::ostringstream out;
    printListing(listing, out);
    return out.str();
}

TEST(PrintListing, FieldsThenTablesInTheirColumns) {
    Listing listing;
    listing.field("Format", "VST 2.4");
    listing.field("Sample sizes", "32-bit yes");
    listing.field("A label past the column", "x");
    listing.tables.push_back(
        {"Parameters", true, {4, 8}, {"#", "name", "label"},
         {{"0", "Input", ""}, {"1", "a name longer", "dB"}, {"2", "Stärke", "%"}, {"3", "exactly8", "s"}}});
    listing.tables.push_back({"Can do", false, {10}, {}, {{"bypass", "no"}}});
    listing.tables.push_back({"Presets", true, {24}, {}, {}});
    EXPECT_EQ(printed(listing),
              "Format:       VST 2.4\n"
              "Sample sizes: 32-bit yes\n"
              "A label past the column: x\n"
              "Parameters (4):\n"
              "  #   name    label\n"
              "  0   Input   \n"
              "  1   a name longer dB\n"
              "  2   Stärke  %\n"
              "  3   exactly8 s\n"
              "Can do:\n"
              "  bypass    no\n"
              "Presets (0):\n");
}

TEST(ListingText, BytesAndNumbers) {
    EXPECT_EQ(bytesText({}), "0 bytes");
    EXPECT_EQ(bytesText({0x00, 0x3f, 0xff}), "3 bytes: 00 3f ff");
    // Past some length only the count is printed, without the bytes.
    EXPECT_EQ(bytesText(std::vector<unsigned char>(33, 1)), "33 bytes");
    EXPECT_EQ(numberText(0.5), "0.5");
    // This is 0.7f widened to double; the text must show the short number a user would have typed.
    EXPECT_EQ(numberText(0.699999988079071), "0.7");
    EXPECT_EQ(numberText(std::nan("")), "-");
}

}  // namespace
}  // namespace render
