/*
 * Resolves each command-line assignment to a parameter index, checks its value against the range
 * the effect reports for that index, and only then sets it. The work goes in the given order and
 * stops at the first failure by throwing, so assignments ahead of the bad one have already reached
 * the effect. When two assignments name the same parameter, the later value wins.
 */
#include "plugins/parameter_assignments.h"

#include <algorithm>
#include <charconv>

#include "cli/errors.h"
#include "plugins/listing_text.h"
#include "plugins/parameter_names.h"

namespace render {
namespace {

std::int32_t findAssigned(const Effect& effect, const std::string& name) {
    const std::vector<ParameterName> names = effect.parameterNames();
    std::int32_t index = -1;
    // Text counts as an index only when from_chars consumes all of it: "3" is index 3, while "3rd"
    // stops after one character and is looked up as a name.
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
    if (error == std::errc() && end == name.data() + name.size()) {
        // A whole number is not retried as a name: an index the effect does not list gives -1.
        const bool known = std::any_of(names.begin(), names.end(),
                                       [index](const ParameterName& parameter) { return parameter.index == index; });
        return known ? index : -1;
    }
    return findParameter(effect, name);
}

std::string knownNames(const Effect& effect) {
    std::string names;
    for (const ParameterName& parameter : effect.parameterNames())
        names.append(names.empty() ? "" : ", ").append(std::to_string(parameter.index)).append(" ").append(parameter.name);
    return names.empty() ? "none" : names;
}

}  // namespace

void applyParameterAssignments(Effect& effect, const std::vector<ParameterAssignment>& assignments) {
    for (const ParameterAssignment& assignment : assignments) {
        const std::string given = "--param " + assignment.name + "=" + numberText(assignment.value);
        const std::int32_t index = findAssigned(effect, assignment.name);
        if (index < 0) {
            throw RuntimeError(aboutFile(effect.path(), given + ": plug-in has no parameter of that name or index (it has: " +
                                                            knownNames(effect) + ")"));
        }
        const ParameterRange range = effect.parameterRange(index);
        // Negating the in-range test also rejects NaN, for which both comparisons are false.
        if (!(assignment.value >= range.lowest && assignment.value <= range.highest)) {
            throw RuntimeError(aboutFile(effect.path(), given + ": out of range: the parameter takes " +
                                                            numberText(range.lowest) + " to " +
                                                            numberText(range.highest)));
        }
        effect.setParameter(index, assignment.value);
    }
}

}  // namespace render
