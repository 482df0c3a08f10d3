/*
 * Turns command line assignments into setParameter calls on an effect. Each one is resolved to a
 * parameter index by findAssigned, checked against the range the effect reports for that index,
 * and then set, before the next is looked at. Parameters are compared as sets of indices, because
 * one parameter can appear in the effect's list under both a name and a symbol. Whatever can't be
 * resolved to one parameter, or lies out of range, ends in a RuntimeError that quotes the
 * assignment and names the effect's path.
 */
#include "plugins/parameter_assignments.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "cli/errors.h"
#include "plugins/listing_text.h"
#include "plugins/parameter_names.h"

namespace render {
namespace {

// "0 Input" for a parameter, "0 Input (input)" for an LV2 port with its
// symbol: each parameter once.
std::string describe(const std::vector<ParameterName>& names, std::int32_t index) {
    std::string text = std::to_string(index), symbol;
    bool named = false;
    // The whole list is scanned, as a port's name and symbol are separate entries sharing an
    // index. Of several plain names the first is shown.
    for (const ParameterName& parameter : names) {
        if (parameter.index != index) continue;
        if (parameter.symbol) {
            symbol = parameter.name;
        } else if (!named) {
            text.append(" ").append(parameter.name);
            named = true;
        }
    }
    return symbol.empty() ? text : text + " (" + symbol + ")";
}

// The indices, in order, of the parameters answering to name by match.
template <typename Match>
std::set<std::int32_t> indicesWhere(const std::vector<ParameterName>& names, Match match) {
    // A set, so a port whose name and symbol both match counts once and isn't taken for an
    // ambiguity.
    std::set<std::int32_t> indices;
    for (const ParameterName& parameter : names)
        if (match(parameter)) indices.insert(parameter.index);
    return indices;
}

std::string listed(const std::vector<ParameterName>& names, const std::set<std::int32_t>& indices) {
    std::string text;
    for (std::int32_t index : indices) text.append(text.empty() ? "" : ", ").append(describe(names, index));
    return text.empty() ? "none" : text;
}

// The parameter an assignment names: digits are an index; else an LV2
// symbol as written, a name as written, then a name or symbol in any case.
// A name several parameters answer to is refused listing them.
std::int32_t findAssigned(const Effect& effect, const std::string& given, const std::string& name) {
    const std::vector<ParameterName> names = effect.parameterNames();
    const std::set<std::int32_t> all = indicesWhere(names, [](const ParameterName&) { return true; });
    std::int32_t index = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
    // The digits must make up the whole text and be an existing index: "3 Band" is no index, and
    // "7" without a parameter 7 goes on to be tried as a name. An existing index wins over a
    // parameter whose name is the same digits.
    if (error == std::errc() && end == name.data() + name.size() && all.count(index) > 0) return index;
    // Strictest match first. With parameters "Gain" and "gain" and no symbols, "gain" settles on
    // the second by exact name, while "GAIN" reaches the last tier and finds both.
    const std::set<std::int32_t> tiers[] = {
        indicesWhere(names, [&name](const ParameterName& p) { return p.symbol && p.name == name; }),
        indicesWhere(names, [&name](const ParameterName& p) { return !p.symbol && p.name == name; }),
        indicesWhere(names, [&name](const ParameterName& p) { return sameParameterName(p.name, name); }),
    };
    const bool hasSymbols = std::any_of(names.begin(), names.end(), [](const ParameterName& p) { return p.symbol; });
    for (const std::set<std::int32_t>& found : tiers) {
        if (found.size() == 1) return *found.begin();
        // Several matches in one tier end the search, since the looser last tier couldn't narrow
        // them down.
        if (found.size() > 1) {
            throw RuntimeError(aboutFile(effect.path(), given + ": " + std::to_string(found.size()) +
                                                            " parameters answer to that name (" + listed(names, found) +
                                                            "): give the index" +
                                                            (hasSymbols ? " or the LV2 symbol" : "")));
        }
    }
    throw RuntimeError(aboutFile(effect.path(), given + ": plug-in has no parameter of that name or index (it has: " +
                                                    listed(names, all) + ")"));
}

}  // namespace

// Assignments take effect in the order given: a later one for the same parameter replaces the
// earlier value, and those before a refused one stay set.
void applyParameterAssignments(Effect& effect, const std::vector<ParameterAssignment>& assignments) {
    for (const ParameterAssignment& assignment : assignments) {
        const std::string given = "--param " + assignment.name + "=" + assignment.valueText;
        const std::int32_t index = findAssigned(effect, given, assignment.name);
        const ParameterRange range = effect.parameterRange(index);
        // Written as a negated "inside" test so that NaN, for which both comparisons are false, is
        // refused too.
        if (!(assignment.value >= range.lowest && assignment.value <= range.highest)) {
            throw RuntimeError(aboutFile(effect.path(), given + ": out of range: the parameter takes " +
                                                            numberText(range.lowest) + " to " +
                                                            numberText(range.highest)));
        }
        effect.setParameter(index, assignment.value);
    }
}

}  // namespace render
