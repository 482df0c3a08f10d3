// What every fuzz target does with its input, whatever the format: it reads
// operations front to back, each on one of a few instances of the plug-in
// under fuzz, and checks that instance's invariants after each; and how a
// target finds the plug-in it loads.
//
// A format's PluginUnderFuzz (its plugin_under_fuzz.h) offers alive(),
// perform(kind, in) and checkInvariants(); perform calls its private
// operation<kind>(in), one for each kind of the format's OperationKind, with
// kCreate (0) opening an instance and kDestroy ending it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "byte_reader.h"

namespace fuzzing {

// The plug-in a target loads: the path in the environment variable when it
// is set, else the one the build names.
inline std::string pluginPath(const char* variable, const char* built) {
    const char* fromEnvironment = std::getenv(variable);
    return fromEnvironment != nullptr ? fromEnvironment : built;
}

// Stops a target before fuzzing starts: what, at path, did not load.
[[noreturn]] inline void cannotLoad(const char* what, const std::string& path, const std::string& error) {
    std::fprintf(stderr, "cannot load %s '%s': %s\n", what, path.c_str(), error.c_str());
    std::abort();
}

// Calls call.operator()<kind>() for the kind named at run time: how a
// perform reaches its operation<kind>.
template <typename Code, typename Call>
void forKind(typename Code::KindType kind, Call&& call) {
    using Kind = typename Code::KindType;
    [&]<std::size_t... kinds>(std::index_sequence<kinds...>) {
        ((kind == kinds ? call.template operator()<static_cast<Kind>(kinds)>() : void()), ...);
    }(std::make_index_sequence<Code::kKinds>{});
}

// Runs the operations of one input on instances, at most maxOperations of
// them. An operation on an instance that is not open first opens it, reading
// the arguments of kCreate; an instance that stays closed (its host refused
// it) takes no operation.
template <typename Code, typename Plugin, std::size_t count>
void runOperations(ByteReader& in, Plugin (&instances)[count], int maxOperations) {
    static_assert(count == Code::kInstances, "one instance for each the operation byte can name");
    constexpr auto kCreate = Code::KindType::kCreate;
    for (int step = 0; step < maxOperations && !in.empty(); ++step) {
        const typename Code::Operation operation = Code::decode(in.byte());
        Plugin& instance = instances[operation.instance];
        if (operation.kind == kCreate || !instance.alive()) {
            instance.perform(kCreate, in);
            if (operation.kind == kCreate || !instance.alive()) continue;
        }
        instance.perform(operation.kind, in);
        instance.checkInvariants();
    }
}

}  // namespace fuzzing
