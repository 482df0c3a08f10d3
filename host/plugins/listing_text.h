// The --list text as data: each format fills in what it knows, in order,
// and one printer lays it out the same way for every format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace render {

// One "Label:       value" line.
struct ListingField {
    std::string label;
    std::string value;
};

// "Title (rows):" (or "Title:" when not counted), a header row when there
// is one, then the rows, each indented; every column but the last padded
// to its width.
struct ListingTable {
    std::string title;
    bool counted = true;
    std::vector<std::size_t> widths;  // of every column but the last
    std::vector<std::string> header;  // empty: no header row
    std::vector<std::vector<std::string>> rows;
};

// The fields, then the tables.
struct Listing {
    std::vector<ListingField> fields;
    std::vector<ListingTable> tables;

    void field(std::string label, std::string value) { fields.push_back({std::move(label), std::move(value)}); }
};

// Prints listing: labels padded to one column, tables as ListingTable says.
void printListing(const Listing& listing, std::ostream& out);

// "12 bytes: 00 00 00 3f ...": the size, and the bytes in hex when there
// are at most 32 of them.
std::string bytesText(const std::vector<unsigned char>& bytes);

// "'tnlc' (0x746E6C63)": a VST 2.4 unique id as hosts show it, its four
// characters ('?' for one that does not print) and its hex.
std::string uniqueIdText(std::int32_t id);

// One flag bit of a format's and its name in --list.
struct FlagName {
    std::uint64_t flag;
    const char* name;
};

// "main 64-bit": the names of the flags set, in the order of names, then
// others when a bit names does not know is set (unless others is null);
// "none" for none.
std::string flagNames(std::uint64_t flags, std::span<const FlagName> names, const char* others = nullptr);

// A value the way printf's %g shows it; "-" for NaN (no value given).
std::string numberText(double value);

}  // namespace render
