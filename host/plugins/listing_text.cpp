/*
 * Turns a Listing and single values into the text of --list. printListing writes the fields first,
 * then each table row through printRow, and both align columns with padded. The remaining
 * functions stand apart from it: they turn bytes, ids, flags and numbers into strings that can
 * serve as values or cells.
 */
#include "plugins/listing_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace render {
namespace {

// "Label:" and the space up to the column where values start.
constexpr std::size_t kValueColumn = 14;

// Text padded to width characters (UTF-8 ones, not bytes), and at least one
// space after it, so that a long cell never runs into the next.
std::string padded(std::string text, std::size_t width) {
    // Leaves out UTF-8 continuation bytes (10xxxxxx), so an accented letter stored in two bytes
    // counts as one character.
    const auto characters = static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    text.append(characters < width ? width - characters : 1, ' ');
    return text;
}

void printRow(const std::vector<std::string>& cells, const std::vector<std::size_t>& widths, std::ostream& out) {
    out << "  ";
    // Cells past the end of widths get no padding, so the last column leaves no trailing spaces.
    for (std::size_t i = 0; i < cells.size(); ++i) out << (i < widths.size() ? padded(cells[i], widths[i]) : cells[i]);
    out << "\n";
}

}  // namespace

void printListing(const Listing& listing, std::ostream& out) {
    for (const ListingField& field : listing.fields)
        out << padded(field.label + ":", kValueColumn) << field.value << "\n";
    for (const ListingTable& table : listing.tables) {
        out << table.title;
        if (table.counted) out << " (" << table.rows.size() << ")";
        out << ":\n";
        if (!table.header.empty()) printRow(table.header, table.widths, out);
        for (const std::vector<std::string>& row : table.rows) printRow(row, table.widths, out);
    }
}

std::string bytesText(const std::vector<unsigned char>& bytes) {
    std::string text = std::to_string(bytes.size()) + " bytes";
    if (bytes.empty() || bytes.size() > 32) return text;
    text += ":";
    for (const unsigned char byte : bytes) {
        // A space, two hex digits and the closing null fill the four bytes exactly.
        char cell[4];
        std::snprintf(cell, sizeof cell, " %02x", byte);
        text += cell;
    }
    return text;
}

std::string uniqueIdText(std::int32_t id) {
    std::string text(1, '\'');
    for (int shift = 24; shift >= 0; shift -= 8) {
        // The top byte comes first, as the id is read. Shifting it as unsigned keeps the sign bit
        // out of the result.
        const char c = static_cast<char>((static_cast<std::uint32_t>(id) >> shift) & 0xFF);
        text += (c >= 32 && c < 127) ? c : '?';
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "' (0x%08X)", static_cast<std::uint32_t>(id));
    return text + hex;
}

std::string flagNames(std::uint64_t flags, std::span<const FlagName> names, const char* others) {
    std::string text;
    std::uint64_t known = 0;
    for (const FlagName& name : names) {
        // Gathered whether set or not, so that flags & ~known leaves just the bits without a name.
        known |= name.flag;
        if ((flags & name.flag) != 0) text += std::string(text.empty() ? "" : " ") + name.name;
    }
    if (others != nullptr && (flags & ~known) != 0) text += std::string(text.empty() ? "" : " ") + others;
    return text.empty() ? "none" : text;
}

std::string numberText(double value) {
    if (std::isnan(value)) return "-";
    char cell[32];
    std::snprintf(cell, sizeof cell, "%g", value);
    return cell;
}

}  // namespace render
