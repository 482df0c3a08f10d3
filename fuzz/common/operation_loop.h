// What every fuzz target does with its input, whatever the format: it reads
// operations front to back, each on one of a few instances of the plug-in
// under fuzz, which checks its invariants after each.
//
// A format's PluginUnderFuzz (its plugin_under_fuzz.cpp) is made from what
// the target loaded and offers one call, perform(kind, in): its private
// operation<kind>(in), one for each kind of the format's OperationKind
// (kCreate, 0, opens an instance; kDestroy ends it), then, but after
// kCreate, the check of its invariants; it answers whether the instance is
// open.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "byte_reader.h"
#include "round_trip.h"

namespace fuzzing {

// The base of every format's PluginUnderFuzz: an instance stays in its slot
// of the input's instances, never copied.
class NonCopyable {
public:
    NonCopyable(const NonCopyable&) = delete;
    NonCopyable& operator=(const NonCopyable&) = delete;

protected:
    NonCopyable() = default;
    ~NonCopyable() = default;
};

// Calls call.operator()<kind>() for the kind named at run time: how a
// perform reaches its operation<kind>.
template <typename Code, typename Call>
void forKind(typename Code::KindType kind, Call&& call) {
    using Kind = typename Code::KindType;
    [&]<std::size_t... kinds>(std::index_sequence<kinds...>) {
        const auto callIf = [&]<Kind each>() {
            if (kind == each) call.template operator()<each>();
        };
        (callIf.template operator()<static_cast<Kind>(kinds)>(), ...);
    }(std::make_index_sequence<Code::kKinds>{});
}

// Runs the operations of one input, at most maxOperations of them, on fresh
// instances that each get host, and ends every instance still open, the
// last first. An operation on an instance that is not open first opens it,
// reading the arguments of kCreate; an instance that stays closed (its host
// refused it) takes no operation.
template <typename Plugin, typename Code, typename Host>
void runOperations(const std::uint8_t* data, std::size_t size, Host& host, int maxOperations) {
    static_assert(everyOperationReadsBack<Code>(), "an operation byte no longer reads back as the seeds write it");
    ByteReader in(data, size);
    auto instances = [&]<std::size_t... slots>(std::index_sequence<slots...>) {
        return std::array<Plugin, sizeof...(slots)>{((void)slots, Plugin(host))...};
    }(std::make_index_sequence<Code::kInstances>{});
    bool open[Code::kInstances] = {};
    constexpr auto kCreate = Code::KindType::kCreate;
    for (int step = 0; step < maxOperations && !in.empty(); ++step) {
        const typename Code::Operation operation = Code::decode(in.byte());
        Plugin& instance = instances[operation.instance];
        bool& isOpen = open[operation.instance];
        if (operation.kind == kCreate || !isOpen) {
            isOpen = instance.perform(kCreate, in);
            if (operation.kind == kCreate || !isOpen) continue;
        }
        isOpen = instance.perform(operation.kind, in);
    }
    for (int slot = Code::kInstances - 1; slot >= 0; --slot)
        if (open[slot]) instances[slot].perform(Code::KindType::kDestroy, in);
}

}  // namespace fuzzing
