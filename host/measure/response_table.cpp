#include "measure/response_table.h"

#include <cstdio>

namespace render {
namespace {

// The label and unit as one CSV field, quoted when it holds a comma, a
// quote (with quotes doubled) or a line end, as spreadsheets expect.
std::string columnName(const std::string& label) {
    std::string name = label;
    name.append(" (dB)");
    if (name.find_first_of(",\"\r\n") == std::string::npos) return name;
    std::string quoted = "\"";
    for (const char c : name) quoted.append(c == '"' ? 2 : 1, c);
    quoted.append("\"");
    return quoted;
}

}  // namespace

std::string responseCsv(const std::vector<ResponseCurve>& curves) {
    std::string table = "frequency_hz";
    for (const ResponseCurve& curve : curves) table.append(",").append(columnName(curve.label));
    table += "\n";
    if (curves.empty()) return table;
    char cell[40];
    for (std::size_t i = 0; i < curves[0].frequencies.size(); ++i) {
        std::snprintf(cell, sizeof cell, "%.4f", curves[0].frequencies[i]);
        table += cell;
        for (const ResponseCurve& curve : curves) {
            std::snprintf(cell, sizeof cell, ",%.6f", i < curve.decibels.size() ? curve.decibels[i] : 0.0);
            table += cell;
        }
        table += "\n";
    }
    return table;
}

}  // namespace render
