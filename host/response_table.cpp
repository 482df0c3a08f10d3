/*
 * Builds CSV text in memory from response curves: a header row, then one row per frequency of the
 * first curve, with a decibel column for each curve. The frequency column comes from the first
 * curve alone, so the curves need to share one frequency grid.
 */
#include "response_table.h"

#include <cstdio>

namespace render {
namespace {

// Commas and quotes would break the column layout; labels never need them.
std::string columnName(const std::string& label) {
    std::string name;
    for (const char c : label) name += (c == ',' || c == '"') ? ';' : c;
    name.append(" (dB)");
    return name;
}

}  // namespace

std::string responseCsv(const std::vector<ResponseCurve>& curves) {
    std::string table = "frequency_hz";
    for (const ResponseCurve& curve : curves) table.append(",").append(columnName(curve.label));
    table += "\n";
    // curves[0] is read below, so an empty list ends here with just the header line.
    if (curves.empty()) return table;
    char cell[40];
    for (std::size_t i = 0; i < curves[0].frequencies.size(); ++i) {
        std::snprintf(cell, sizeof cell, "%.4f", curves[0].frequencies[i]);
        table += cell;
        for (const ResponseCurve& curve : curves) {
            // A curve with fewer points than the first is padded with 0.000000, which keeps the
            // column count equal in each row.
            std::snprintf(cell, sizeof cell, ",%.6f", i < curve.decibels.size() ? curve.decibels[i] : 0.0);
            table += cell;
        }
        table += "\n";
    }
    return table;
}

}  // namespace render
