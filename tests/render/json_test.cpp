// --json: --list and --response as JSON documents holding what their text
// and CSV forms hold.
#include <nlohmann/json.hpp>

#include <cmath>
#include <sstream>

#include "sound_fixture.h"

namespace rendertest {
namespace {

using Json = nlohmann::ordered_json;
using JsonTest = SoundFolder;

// Parses a whole document; a test failure (and null) when it is not one.
Json parsed(const std::string& text) {
    Json document = Json::parse(text, nullptr, false);
    EXPECT_FALSE(document.is_discarded()) << text;
    return document;
}

// The "Label:   value" lines of a --list text, by label.
std::map<std::string, std::string> textFields(const std::string& text) {
    std::map<std::string, std::string> fields;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t colon = line.find(": ");
        if (line.empty() || line[0] == ' ' || colon == std::string::npos) continue;
        fields[line.substr(0, colon)] = line.substr(line.find_first_not_of(' ', colon + 1));
    }
    return fields;
}

// Every format's listing: the same fields as the text, in the text's order,
// and its tables with their rows (the parameters among them).
TEST_F(JsonTest, ListHoldsTheFieldsAndTablesOfTheText) {
    const std::vector<std::string> plugins{pluginPath(), lv2BundlePath(), vst3BundlePath()};
    for (const std::string& plugin : plugins) {
        SCOPED_TRACE(plugin);
        const ToolResult text = run({"--list", "--plugin", plugin, "--treble", "0.7"});
        const ToolResult json = run({"--list", "--json", "--plugin", plugin, "--treble", "0.7"});
        ASSERT_EQ(json.exitStatus, 0) << json.err;
        EXPECT_EQ(json.err, "");
        const Json document = parsed(json.out);
        ASSERT_TRUE(document["fields"].is_object()) << json.out;
        std::map<std::string, std::string> fields;
        for (const auto& [label, value] : document["fields"].items()) fields[label] = value.get<std::string>();
        EXPECT_EQ(fields, textFields(text.out));
        EXPECT_EQ(document["fields"].begin().key(), "Plug-in");
        bool parameters = false;
        for (const Json& table : document["tables"]) {
            const std::string title = table["title"].get<std::string>();
            const std::size_t rows = table["rows"].size();
            const bool titled = text.out.find("\n" + title + " (" + std::to_string(rows) + "):\n") != std::string::npos ||
                                text.out.find("\n" + title + ":\n") != std::string::npos;
            EXPECT_TRUE(titled) << title;
            const std::size_t columns = table["columns"].size();
            for (const Json& row : table["rows"]) EXPECT_TRUE(columns == 0 || row.size() == columns) << title;
            parameters = parameters || table["rows"].dump().find("\"Treble\"") != std::string::npos;
        }
        EXPECT_TRUE(parameters) << json.out;
    }
}

// The response's table: the CSV's frequencies and levels, every curve with
// its label, on stdout once the plot is in place.
// A plug-in whose texts are Latin-1, as old ones often are: the documents
// stay valid JSON, each byte that is not UTF-8 a U+FFFD and the rest kept.
TEST_F(JsonTest, LatinOneTextsOfAPluginStayValidJson) {
    const ToolResult list = run({"--list", "--json", "--plugin", latin1PluginPath()});
    ASSERT_EQ(list.exitStatus, 0) << list.err;
    const Json listing = parsed(list.out);
    EXPECT_EQ(listing["fields"]["Effect name"], "Klangf\uFFFDrber") << list.out;
    EXPECT_EQ(listing["fields"]["Vendor"], "M\uFFFDller Ger\uFFFDtebau") << list.out;
    bool parameters = false;
    for (const Json& table : listing["tables"]) {
        if (table["title"] != "Parameters") continue;
        parameters = true;
        ASSERT_EQ(table["rows"].size(), 3u);
        EXPECT_EQ(table["rows"][0], Json::array({"0", "Lautst\uFFFDrke", "0.5", "\uFFFD", "\uFFFD"}));
        EXPECT_EQ(table["rows"][1][1], "H\uFFFDhen");
    }
    EXPECT_TRUE(parameters) << list.out;

    const ToolResult response = run({"--response", "r.svg", "--json", "--plugin", latin1PluginPath()});
    ASSERT_EQ(response.exitStatus, 0) << response.err;
    EXPECT_EQ(parsed(response.out)["effect"], "Klangf\uFFFDrber");
    EXPECT_NE(readBytes("r.svg").find("Klangf\uFFFDrber magnitude response"), std::string::npos);
}

TEST_F(JsonTest, ResponseHoldsTheMeasuredTable) {
    const ToolResult result = run({"--response", "r.svg", "--csv", "r.csv", "--json", "--treble", "0.2", "--treble",
                                   "0.9", "--label", "dark", "--label", "bright, clear"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(exists("r.svg"));
    const Json document = parsed(result.out);
    EXPECT_EQ(document["effect"], "Tonnerell3");
    EXPECT_EQ(document["sample_rate_hz"], 44100.0);
    const Json& frequencies = document["frequencies_hz"];
    ASSERT_EQ(document["curves"].size(), 2u);
    EXPECT_EQ(document["curves"][0]["label"], "dark");
    EXPECT_EQ(document["curves"][1]["label"], "bright, clear");

    std::istringstream csv(readBytes("r.csv"));
    std::string line;
    std::getline(csv, line);  // the header
    std::size_t row = 0;
    for (; std::getline(csv, line); ++row) {
        ASSERT_LT(row, frequencies.size());
        double hz = 0, dark = 0, bright = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%lf,%lf,%lf", &hz, &dark, &bright), 3) << line;
        EXPECT_NEAR(frequencies[row].get<double>(), hz, 5e-5) << line;
        EXPECT_NEAR(document["curves"][0]["decibels"][row].get<double>(), dark, 5e-7) << line;
        EXPECT_NEAR(document["curves"][1]["decibels"][row].get<double>(), bright, 5e-7) << line;
    }
    EXPECT_EQ(row, frequencies.size());
    EXPECT_EQ(document["curves"][1]["decibels"].size(), frequencies.size());
}

TEST_F(JsonTest, OnlyWithListAndResponse) {
    write("in.wav", testSignal(2, 44100, 100));
    const ToolResult result = run({"--json", "in.wav", "out.wav"});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.err, "tonnerell3-render: --json applies only to --list and --response\n");
    EXPECT_FALSE(exists("out.wav"));
}

}  // namespace
}  // namespace rendertest
