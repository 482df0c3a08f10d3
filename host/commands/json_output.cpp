/*
 * Builds JSON documents from a plug-in listing and from measured responses. Both functions
 * assemble an ordered document, so keys come out in the order they are added, and hand it to dump
 * for the text.
 */
#include "commands/json_output.h"

#include <nlohmann/json.hpp>

namespace render {
namespace {

using Json = nlohmann::ordered_json;

// Text from plug-ins need not be UTF-8: bytes that are not become U+FFFD
// rather than an exception.
std::string dump(const Json& document) { return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n"; }

}  // namespace

std::string listingJson(const Listing& listing) {
    Json fields = Json::object();
    // A label that occurs twice keeps its first position and takes the last value.
    for (const ListingField& field : listing.fields) fields[field.label] = field.value;
    Json tables = Json::array();
    for (const ListingTable& table : listing.tables)
        tables.push_back({{"title", table.title}, {"columns", table.header}, {"rows", table.rows}});
    return dump({{"fields", fields}, {"tables", tables}});
}

std::string responseJson(const ResponseSet& responses) {
    Json curves = Json::array();
    for (const ResponseCurve& curve : responses.curves)
        curves.push_back({{"label", curve.label}, {"decibels", curve.decibels}});
    // Gives both arms of the conditional below one type, so a set without curves yields an empty
    // array. Otherwise the first curve's frequencies stand for all curves, which must therefore
    // share them.
    const std::vector<double> none;
    return dump({{"effect", responses.effectName},
                 {"sample_rate_hz", responses.sampleRate},
                 {"frequencies_hz", responses.curves.empty() ? none : responses.curves[0].frequencies},
                 {"curves", curves}});
}

}  // namespace render
