/*
 * Builds the text of the three Turtle documents, each assembled in its own string stream and
 * returned whole. They share the same prefixes and name the plug-in by the same URI, and the
 * manifest leads to the other two by file name through rdfs:seeAlso. Small helpers turn text and
 * floats into Turtle terms; the port writers emit the inside of one bracketed port and leave
 * brackets and separators to their caller. Nothing is kept between calls, so the documents can be
 * made in any order.
 */
#include "turtle_documents.h"

#include <charconv>
#include <sstream>
#include <string_view>

#include "factory_presets.h"
#include "identity.h"
#include "parameter_table.h"
#include "plugin_identity.h"
#include "port_layout.h"

namespace tonnerell3::lv2_shell {
namespace {

// Each document is parsed by itself, so each starts with this block; a prefix newly used in one of
// them must be declared here.
constexpr std::string_view kPrefixes =
    "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
    "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n\n";

// text between open and close (built by appending: GCC 12 warns wrongly
// about "x" + std::string).
std::string enclosed(char open, std::string_view text, char close) {
    std::string result(1, open);
    result.append(text);
    result.push_back(close);
    return result;
}

std::string uri(std::string_view text) { return enclosed('<', text, '>'); }

// Nothing is escaped: text must hold no quote, backslash or line break, since these would end or
// alter the literal.
std::string quoted(std::string_view text) { return enclosed('"', text, '"'); }

// A Turtle number literal that reads back as exactly this float: the shortest
// round-trip digits, with a point so it is a decimal, not an integer.
std::string number(float value) {
    // The shortest form of a float needs at most about 15 characters, sign and exponent included,
    // so the buffer cannot run out.
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    // to_chars writes no terminating null, so the text ends at result.ptr.
    std::string text(digits, result.ptr);
    // 1 comes out as "1" and becomes "1.0"; "0.5" has its point already; "1e-05" has an exponent,
    // and ".0" after it would break the literal.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

// The plug-in's URI with the preset's symbol: <plug-in URI>:preset:<symbol>.
std::string presetUri(const core::FactoryPreset& preset) {
    // The manifest and the presets document both name a preset through this, so a host can match
    // the entry in one with the description in the other.
    return uri(std::string(kPluginUri) + ":preset:" + preset.symbol);
}

// The parameter's table index doubles as its port number, the same number by which
// TonePlugin::connect files the control's pointer.
void writeControlPort(std::ostream& out, const core::ParameterInfo& row) {
    out << "        a lv2:InputPort , lv2:ControlPort ;\n"
        << "        lv2:index " << row.index << " ;\n"
        << "        lv2:symbol " << quoted(row.symbol) << " ;\n"
        << "        lv2:name " << quoted(row.name) << " ;\n"
        << "        lv2:default " << number(row.defaultValue) << " ;\n"
        << "        lv2:minimum " << number(row.minValue) << " ;\n"
        << "        lv2:maximum " << number(row.maxValue) << "\n";
}

// The last property carries no semicolon, because the caller closes the bracket next.
void writeAudioPort(std::ostream& out, const AudioPortInfo& port) {
    out << "        a lv2:" << (port.isInput ? "InputPort" : "OutputPort") << " , lv2:AudioPort ;\n"
        << "        lv2:index " << port.index << " ;\n"
        << "        lv2:symbol " << quoted(port.symbol) << " ;\n"
        << "        lv2:name " << quoted(port.name) << "\n";
}

}  // namespace

std::string manifestDocument(const std::string& binaryName) {
    std::ostringstream out;
    out << kPrefixes << uri(kPluginUri) << "\n"
        << "    a lv2:Plugin ;\n"
        << "    lv2:binary " << uri(binaryName) << " ;\n"
        << "    rdfs:seeAlso " << uri(kPluginDocumentName) << " .\n";
    // Presets are only announced here; a host follows rdfs:seeAlso to get their labels and values.
    for (const core::FactoryPreset& preset : core::kFactoryPresets) {
        out << "\n"
            << presetUri(preset) << "\n"
            << "    a pset:Preset ;\n"
            << "    lv2:appliesTo " << uri(kPluginUri) << " ;\n"
            << "    rdfs:seeAlso " << uri(kPresetsDocumentName) << " .\n";
    }
    return out.str();
}

std::string pluginDocument() {
    std::ostringstream out;
    // lv2:hardRTCapable tells hosts that run is fit for a real-time thread, so run must go on
    // neither allocating nor locking.
    out << kPrefixes << uri(kPluginUri) << "\n"
        << "    a lv2:Plugin , lv2:EQPlugin , doap:Project ;\n"
        << "    doap:name " << quoted(core::kEffectName) << " ;\n"
        << "    doap:maintainer [\n        foaf:name " << quoted(core::kVendor) << "\n    ] ;\n"
        << "    lv2:minorVersion " << core::kVersionMinor << " ;\n"
        << "    lv2:microVersion " << core::kVersionPatch << " ;\n"
        << "    lv2:optionalFeature lv2:hardRTCapable ;\n"
        << "    lv2:port [\n";
    // The first bracket is already open. Closing one and opening the next is right even after the
    // last control, since the audio ports follow.
    for (const core::ParameterInfo& row : core::kParameters) {
        writeControlPort(out, row);
        out << "    ] , [\n";
    }
    for (std::size_t i = 0; i < kAudioPorts.size(); ++i) {
        writeAudioPort(out, kAudioPorts[i]);
        // The last audio port closes the list and, with the full stop, the whole plug-in
        // statement.
        out << (i + 1 < kAudioPorts.size() ? "    ] , [\n" : "    ] .\n");
    }
    return out.str();
}

std::string presetsDocument() {
    std::ostringstream out;
    out << kPrefixes;
    for (const core::FactoryPreset& preset : core::kFactoryPresets) {
        out << presetUri(preset) << "\n"
            << "    a pset:Preset ;\n"
            << "    lv2:appliesTo " << uri(kPluginUri) << " ;\n"
            << "    rdfs:label " << quoted(preset.label) << " ;\n"
            << "    lv2:port ";
        for (const core::ParameterInfo& row : core::kParameters) {
            // The value is found by index but written under the port's symbol. The separator
            // relies on the table being in index order: with three parameters, 0 and 1 are
            // followed by a comma and 2 by the full stop that ends the preset.
            out << "[\n        lv2:symbol " << quoted(row.symbol) << " ;\n"
                << "        pset:value " << number(preset.values[row.index]) << "\n    ]"
                << (row.index + 1 < core::kNumParameters ? " , " : " .\n\n");
        }
    }
    return out.str();
}

}  // namespace tonnerell3::lv2_shell
