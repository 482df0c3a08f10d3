// Writing a seed corpus: one file a seed, named by the seed, holding its
// bytes. Shared by the seed writers of every fuzz target.
#pragma once

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "byte_reader.h"
#include "round_trip.h"

namespace fuzzing {

// The special values seeds hand to the effect.
inline constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
inline constexpr float kInf = std::numeric_limits<float>::infinity();

// What every seed holds: its name (its file's) and its bytes. Each target's
// Seed derives from it and adds the calls it writes.
struct SeedBytes {
    ByteWriter w;
    std::string name;
};

// The seed of a target whose operation bytes Code makes: op starts an
// operation of kind on instance, and the Seed that derives from it adds the
// arguments; create starts kCreate with the seed of rand every target reads
// first, and a target with more arguments adds them.
template <typename Seed, typename Code>
struct OperationSeed : SeedBytes {
    static_assert(everyOperationReadsBack<Code>(), "an operation byte no longer reads back as the seeds write it");

    Seed& op(typename Code::KindType kind, int instance = 0) {
        w.byte(Code::encode(kind, instance));
        return static_cast<Seed&>(*this);
    }
    Seed& create(int instance, std::uint32_t seed) {
        w.byte(Code::encode(Code::KindType::kCreate, instance)).u32(seed);
        return static_cast<Seed&>(*this);
    }
};

// The seeds of a corpus in their order; add starts the next one.
template <typename Seed>
struct SeedList {
    std::vector<Seed> seeds;

    // A new empty seed called name; valid until the next add.
    Seed& add(std::string name) {
        seeds.push_back(Seed{});
        seeds.back().name = std::move(name);
        return seeds.back();
    }
};

// Writes bytes to directory/name; false on any failure.
inline bool writeSeedFile(const std::string& directory, const std::string& name,
                          const std::vector<std::uint8_t>& bytes) {
    const std::string path = directory + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

// The main of a seed writer: `program corpus-directory` writes every seed
// (each with a name and a ByteWriter w); exit status 0, 1 on a write
// failure, 2 on a usage error.
template <typename Seed>
int writeCorpus(int argc, char** argv, const std::vector<Seed>& seeds) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s corpus-directory\n", argv[0]);
        return 2;
    }
    for (const Seed& seed : seeds) {
        if (!writeSeedFile(argv[1], seed.name, seed.w.bytes())) {
            std::fprintf(stderr, "cannot write %s/%s\n", argv[1], seed.name.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace fuzzing
