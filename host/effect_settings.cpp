/*
 * Carries settings into a loaded effect and its chunk back out. Single values go in by parameter
 * name, whole states as chunk bytes read from a file. Both chunk functions first make sure that
 * the plug-in works with chunks at all, and problems are thrown as RuntimeError naming the file
 * concerned.
 */
#include "effect_settings.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "errors.h"

namespace render {
namespace {

// An unset value returns before the name is looked up, so a plug-in lacking the parameter fails
// only when a value was asked for.
void applyOne(const LoadedEffect& effect, const char* name, const std::optional<float>& value) {
    if (!value) return;
    const vst::int32 index = effect.parameterIndex(name);
    if (index < 0) throw RuntimeError(aboutFile(effect.path(), std::string("plug-in has no parameter named ") + name));
    effect.setParameter(index, *value);
}

void requireChunks(const LoadedEffect& effect) {
    if (!effect.hasFlag(vst::effFlagsProgramChunks))
        throw RuntimeError(aboutFile(effect.path(), "plug-in does not keep its settings in a chunk"));
}

}  // namespace

// A write position above 0 means that a part is already there and a comma is due. Treble 0.8 and
// bass 0.8 give "treble 0.8, bass 0.8"; with nothing set the text stays empty and "default" is
// returned.
std::string EffectSettings::label() const {
    std::ostringstream text;
    const auto part = [&](const char* name, const std::optional<float>& value) {
        if (!value) return;
        if (text.tellp() > 0) text << ", ";
        text << name << ' ' << *value;
    };
    part("input", input);
    part("treble", treble);
    part("bass", bass);
    return text.tellp() > 0 ? text.str() : "default";
}

void applySettings(const LoadedEffect& effect, const EffectSettings& settings) {
    applyOne(effect, "Input", settings.input);
    applyOne(effect, "Treble", settings.treble);
    applyOne(effect, "Bass", settings.bass);
}

void loadChunkFile(const LoadedEffect& effect, const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw RuntimeError(aboutFile(path, std::string("cannot open chunk file: ") + std::strerror(errno)));
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. Stream buffer iterators skip no whitespace, so the bytes arrive unchanged.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) throw RuntimeError(aboutFile(path, "cannot read chunk file"));
    requireChunks(effect);
    // A chunk of another size is another plug-in's (or not a chunk at all);
    // handing it over would let the effect read past its end.
    const std::size_t expected = effect.chunk().size();
    // The plug-in's present chunk sets the measure: if it has 24 bytes, a file of 20 or 28 is
    // refused before setChunk.
    if (bytes.size() != expected) {
        throw RuntimeError(aboutFile(path, "chunk file holds " + std::to_string(bytes.size()) +
                                               " bytes; the plug-in's chunk has " + std::to_string(expected)));
    }
    effect.setChunk(std::move(bytes));
}

std::string chunkBytes(const LoadedEffect& effect) {
    requireChunks(effect);
    const std::vector<unsigned char> bytes = effect.chunk();
    if (bytes.empty()) throw RuntimeError(aboutFile(effect.path(), "plug-in handed over an empty chunk"));
    // Built from iterators, so zero bytes inside the chunk do not cut it short.
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace render
