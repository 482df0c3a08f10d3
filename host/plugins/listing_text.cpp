#include "plugins/listing_text.h"

#include <cmath>
#include <cstdio>

namespace render {

std::string bytesText(const std::vector<unsigned char>& bytes) {
    std::string text = std::to_string(bytes.size()) + " bytes";
    if (bytes.empty() || bytes.size() > 32) return text;
    text += ":";
    for (const unsigned char byte : bytes) {
        char cell[4];
        std::snprintf(cell, sizeof cell, " %02x", byte);
        text += cell;
    }
    return text;
}

std::string numberText(double value) {
    if (std::isnan(value)) return "-";
    char cell[32];
    std::snprintf(cell, sizeof cell, "%g", value);
    return cell;
}

}  // namespace render
