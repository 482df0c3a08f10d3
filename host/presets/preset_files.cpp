/*
 * Turns preset structures into file bytes and back. Writer appends to a growing buffer, while
 * Reader looks up fields at fixed offsets and checks the range first. Each takes its byte order
 * when built: big-endian for the two VST 2.4 forms, little-endian for VST3. Encoders leave a zero
 * where a size or offset is not yet known and patch it after the data is written; decoders report
 * damage by throwing through Reader::fail. A parameter-form bank nests a complete program, so
 * writeProgram and readProgram work from a start position instead of assuming byte 0.
 */
#include "preset_files.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>

namespace render::presets {
namespace {

constexpr char kRootMagic[] = "CcnK";
constexpr char kProgramParameters[] = "FxCk";
constexpr char kProgramChunk[] = "FPCh";
constexpr char kBankPrograms[] = "FxBk";
constexpr char kBankChunk[] = "FBCh";
constexpr char kVst3Magic[] = "VST3";
constexpr char kVst3List[] = "List";
constexpr char kVst3Component[] = "Comp";
constexpr char kVst3Controller[] = "Cont";

// Seven 4-byte fields (28 bytes) and the 28 name bytes make 56.
constexpr std::size_t kProgramHeader = 56;  // up to the values or the chunk size
// Seven 4-byte fields (28 bytes) and the 128 reserved bytes make 156.
constexpr std::size_t kBankHeader = 156;    // up to the programs or the chunk size
constexpr std::size_t kProgramNameBytes = 28;
constexpr std::size_t kBankReserved = 128;
// Tag (4), a 32-bit number (4), 32 class digits and the 8-byte list offset make 48, which puts
// that offset field at byte 40.
constexpr std::size_t kVst3Header = 48;
constexpr std::size_t kClassIdDigits = 32;
// A 4-byte tag, then an 8-byte offset and an 8-byte size.
constexpr std::size_t kListEntry = 20;

// Appends integers and tags in the byte order of one file format.
class Writer {
public:
    explicit Writer(std::endian order) : order_(order) {}
    // Copies exactly four characters, so the literal's closing zero stays out of the file.
    void tag(const char* four) { bytes_.insert(bytes_.end(), four, four + 4); }
    void u32(std::uint32_t value) { put(value, 4); }
    void i32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }
    void i64(std::int64_t value) { put(static_cast<std::uint64_t>(value), 8); }
    void f32(float value) { u32(std::bit_cast<std::uint32_t>(value)); }
    // Grows, then copies: GCC 14 takes a range insert into an empty vector
    // for a write past its end (-Wstringop-overflow).
    void raw(std::span<const unsigned char> data) {
        const std::size_t at = bytes_.size();
        bytes_.resize(at + data.size());
        std::copy(data.begin(), data.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at));
    }
    void zeros(std::size_t count) { bytes_.insert(bytes_.end(), count, 0); }
    std::size_t size() const { return bytes_.size(); }
    // Writes a 32-bit value at an earlier position (a size known only later).
    void patchU32(std::size_t at, std::uint32_t value) {
        // A second Writer of the same byte order encodes the field, so a patched value looks just
        // like an appended one. The position must already have been written: this overwrites bytes
        // and does not grow the buffer.
        Writer field(order_);
        field.u32(value);
        std::copy(field.bytes_.begin(), field.bytes_.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at));
    }
    void patchI64(std::size_t at, std::int64_t value) {
        Writer field(order_);
        field.i64(value);
        std::copy(field.bytes_.begin(), field.bytes_.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at));
    }
    // Moves the buffer out, so this is the last call on a Writer.
    Bytes take() { return std::move(bytes_); }

private:
    // Emits the low width bytes of value. For 0x01020304 at width 4, big-endian shifts by 24, 16,
    // 8, 0 and gives 01 02 03 04; little-endian shifts by 0, 8, 16, 24 and gives 04 03 02 01.
    void put(std::uint64_t value, int width) {
        for (int i = 0; i < width; ++i) {
            const int shift = order_ == std::endian::big ? 8 * (width - 1 - i) : 8 * i;
            bytes_.push_back(static_cast<unsigned char>(value >> shift));
        }
    }
    std::endian order_;
    Bytes bytes_;
};

// Reads integers and tags at offsets, refusing any read past the end.
class Reader {
public:
    // Keeps only a view of the bytes and the pointer to kind, so both must outlive the Reader.
    // kind starts the text of each error.
    Reader(std::span<const unsigned char> bytes, std::endian order, const char* kind)
        : bytes_(bytes), order_(order), kind_(kind) {}
    std::size_t size() const { return bytes_.size(); }
    bool tagIs(std::size_t at, const char* four) const {
        need(at, 4);
        return std::memcmp(bytes_.data() + at, four, 4) == 0;
    }
    std::string tag(std::size_t at) const {
        need(at, 4);
        return std::string(reinterpret_cast<const char*>(bytes_.data() + at), 4);
    }
    std::uint32_t u32(std::size_t at) const { return static_cast<std::uint32_t>(get(at, 4)); }
    std::int32_t i32(std::size_t at) const { return static_cast<std::int32_t>(u32(at)); }
    std::int64_t i64(std::size_t at) const { return static_cast<std::int64_t>(get(at, 8)); }
    float f32(std::size_t at) const { return std::bit_cast<float>(u32(at)); }
    // The result is a view into the file bytes; decoders copy it into the preset they return.
    std::span<const unsigned char> range(std::size_t at, std::size_t count) const {
        need(at, count);
        return bytes_.subspan(at, count);
    }
    [[noreturn]] void fail(const std::string& what) const { throw PresetFormatError(std::string(kind_) + ": " + what); }
    void need(std::size_t at, std::size_t count) const {
        // The position is tested first so that the subtraction cannot wrap, and at + count is
        // never formed because that sum could. With 100 bytes, at 98 and count 4, only 2 bytes
        // remain and the read is refused.
        if (at > bytes_.size() || count > bytes_.size() - at) fail("file ends early (truncated)");
    }

private:
    std::uint64_t get(std::size_t at, int width) const {
        need(at, static_cast<std::size_t>(width));
        std::uint64_t value = 0;
        for (int i = 0; i < width; ++i) {
            const int shift = order_ == std::endian::big ? 8 * (width - 1 - i) : 8 * i;
            // The byte is widened to 64 bits before the shift, which reaches 56 for an 8-byte
            // field and would be too far for an int.
            value |= std::uint64_t{bytes_[at + static_cast<std::size_t>(i)]} << shift;
        }
        return value;
    }
    std::span<const unsigned char> bytes_;
    std::endian order_;
    const char* kind_;
};

// The longest prefix of text of at most limit bytes that ends between two
// UTF-8 characters: a cut leaves no partial character for hosts to show.
std::size_t utf8CutAt(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) return text.size();
    // text[cut] is the first byte to be dropped. If it is a continuation byte (10xxxxxx), the cut
    // falls inside a character and moves back. With 26 ASCII letters and a two-byte character (28
    // bytes, limit 27), text[27] is a continuation byte and text[26] a lead byte, so the cut ends
    // at 26.
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

void writeProgram(Writer& out, const Vst2Program& program) {
    // Inside a bank the program does not begin at byte 0, so the size field is located and
    // computed relative to this position.
    const std::size_t start = out.size();
    out.tag(kRootMagic);
    out.u32(0);  // size, patched below
    out.tag(program.chunkForm ? kProgramChunk : kProgramParameters);
    out.i32(1);
    out.i32(program.uniqueId);
    out.i32(program.pluginVersion);
    out.i32(static_cast<std::int32_t>(program.parameters.size()));
    const std::string name = program.name.substr(0, utf8CutAt(program.name, kLongestProgramName));
    out.raw({reinterpret_cast<const unsigned char*>(name.data()), name.size()});
    // The name has at most 27 bytes here, so at least one zero follows it and the subtraction
    // cannot go below 1.
    out.zeros(kProgramNameBytes - name.size());
    if (program.chunkForm) {
        out.i32(static_cast<std::int32_t>(program.chunk.size()));
        out.raw(program.chunk);
    } else {
        for (float value : program.parameters) out.f32(value);
    }
    // The stored size leaves out the tag and the size field itself, 8 bytes. With three parameters
    // the program takes 56 + 12 = 68 bytes and the field holds 60.
    out.patchU32(start + 4, static_cast<std::uint32_t>(out.size() - start - 8));
}

// The program whose CcnK header starts at `at`; `end` receives the offset
// just past it.
Vst2Program readProgram(const Reader& in, std::size_t at, std::size_t* end) {
    // Works out the program's extent from its chunk size or parameter count; the size field at
    // offset 4 is not used. `end` is set only when the whole program was read, since each failure
    // throws.
    if (!in.tagIs(at, kRootMagic)) in.fail("not a VST 2.4 preset file (no CcnK)");
    Vst2Program program;
    if (in.tagIs(at + 8, kProgramChunk)) {
        program.chunkForm = true;
    } else if (in.tagIs(at + 8, kProgramParameters)) {
        program.chunkForm = false;
    } else {
        in.fail("not a program (" + in.tag(at + 8) + " where FxCk or FPCh belongs)");
    }
    program.uniqueId = in.i32(at + 16);
    program.pluginVersion = in.i32(at + 20);
    const std::int32_t count = in.i32(at + 24);
    const auto nameBytes = in.range(at + 28, kProgramNameBytes);
    // The search leaves out the last byte, so a field without any zero still gives a name of 27
    // bytes, the most that writeProgram stores.
    const auto nameEnd = std::find(nameBytes.begin(), nameBytes.end() - 1, 0);
    program.name.assign(nameBytes.begin(), nameEnd);
    std::size_t next = at + kProgramHeader;
    if (program.chunkForm) {
        const std::int32_t size = in.i32(next);
        // Refused before the cast, which would turn a negative number into a huge unsigned one.
        if (size < 0) in.fail("negative chunk size");
        const auto chunk = in.range(next + 4, std::size_t(size));
        program.chunk.assign(chunk.begin(), chunk.end());
        next += 4 + std::size_t(size);
    } else {
        // The count matters in this form only; a chunk program's count is read but not checked.
        if (count < 0) in.fail("negative parameter count");
        // Checks the whole array at once, so a count larger than the file can hold fails before
        // the vector starts to grow.
        in.need(next, 4 * std::size_t(count));
        for (std::int32_t i = 0; i < count; ++i) program.parameters.push_back(in.f32(next + 4 * std::size_t(i)));
        next += 4 * std::size_t(count);
    }
    *end = next;
    return program;
}

}  // namespace

Bytes encodeProgram(const Vst2Program& program) {
    Writer out(std::endian::big);
    writeProgram(out, program);
    return out.take();
}

Vst2Program decodeProgram(std::span<const unsigned char> file) {
    const Reader in(file, std::endian::big, ".fxp");
    std::size_t end = 0;
    // The end offset is dropped, so bytes after the program are accepted and ignored.
    return readProgram(in, 0, &end);
}

// The chunk form puts the chunk straight after the bank header, with no nested program, so the
// program's name is not stored. The parameter form nests a full program, name included.
Bytes encodeBank(const Vst2Program& program) {
    Writer out(std::endian::big);
    out.tag(kRootMagic);
    out.u32(0);
    out.tag(program.chunkForm ? kBankChunk : kBankPrograms);
    out.i32(2);
    out.i32(program.uniqueId);
    out.i32(program.pluginVersion);
    out.i32(1);
    out.i32(0);  // the current program
    // The current program number above already took the first 4 of the reserved bytes; these 124
    // bring the header to 156, where decodeBank expects the size or the program.
    out.zeros(kBankReserved - 4);
    if (program.chunkForm) {
        out.i32(static_cast<std::int32_t>(program.chunk.size()));
        out.raw(program.chunk);
    } else {
        writeProgram(out, program);
    }
    out.patchU32(4, static_cast<std::uint32_t>(out.size() - 8));
    return out.take();
}

Vst2Program decodeBank(std::span<const unsigned char> file) {
    const Reader in(file, std::endian::big, ".fxb");
    if (!in.tagIs(0, kRootMagic)) in.fail("not a VST 2.4 preset file (no CcnK)");
    const bool chunkForm = in.tagIs(8, kBankChunk);
    if (!chunkForm && !in.tagIs(8, kBankPrograms)) in.fail("not a bank (" + in.tag(8) + " where FxBk or FBCh belongs)");
    if (chunkForm) {
        // chunkForm keeps its default of true, and the name stays empty because this form has
        // none.
        Vst2Program program;
        program.uniqueId = in.i32(16);
        program.pluginVersion = in.i32(20);
        const std::int32_t size = in.i32(kBankHeader);
        if (size < 0) in.fail("negative chunk size");
        const auto chunk = in.range(kBankHeader + 4, std::size_t(size));
        program.chunk.assign(chunk.begin(), chunk.end());
        return program;
    }
    if (in.i32(24) < 1) in.fail("the bank holds no program");
    std::size_t end = 0;
    // Later programs in the bank are not read. The plug-in version stays the one from the nested
    // program; only the identifier is replaced.
    Vst2Program program = readProgram(in, kBankHeader, &end);
    // The bank's own identity is the one a host checks.
    program.uniqueId = in.i32(16);
    return program;
}

Bytes encodeVst3Preset(const Vst3Preset& preset) {
    Writer out(std::endian::little);
    out.tag(kVst3Magic);
    out.i32(1);
    std::string classId = preset.classId;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold.
    for (char& c : classId) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Pads with zeros or cuts to exactly 32 digits; any other length would shift the list offset
    // away from byte 40.
    classId.resize(kClassIdDigits, '0');
    out.raw({reinterpret_cast<const unsigned char*>(classId.data()), classId.size()});
    out.i64(0);  // offset of the chunk list, patched below
    struct Entry {
        const char* id;
        std::size_t offset, size;
    };
    std::vector<Entry> entries;
    // The offset is taken before the state is appended, so it marks the state's first byte, here
    // 48.
    entries.push_back({kVst3Component, out.size(), preset.componentState.size()});
    out.raw(preset.componentState);
    // A state that is present but empty still gets an entry, of size 0, so decoding can tell it
    // from an absent one.
    if (preset.controllerState) {
        entries.push_back({kVst3Controller, out.size(), preset.controllerState->size()});
        out.raw(*preset.controllerState);
    }
    // The list starts where the states end: with 100 component and 20 controller bytes that is 48
    // + 120 = 168.
    out.patchI64(40, static_cast<std::int64_t>(out.size()));
    out.tag(kVst3List);
    out.i32(static_cast<std::int32_t>(entries.size()));
    for (const Entry& entry : entries) {
        out.tag(entry.id);
        out.i64(static_cast<std::int64_t>(entry.offset));
        out.i64(static_cast<std::int64_t>(entry.size));
    }
    return out.take();
}

Vst3Preset decodeVst3Preset(std::span<const unsigned char> file) {
    const Reader in(file, std::endian::little, ".vstpreset");
    if (!in.tagIs(0, kVst3Magic)) in.fail("not a VST3 preset (no VST3 header)");
    Vst3Preset preset;
    const auto id = in.range(8, kClassIdDigits);
    for (unsigned char c : id) {
        if (!std::isxdigit(c)) in.fail("damaged class identifier in the header");
        preset.classId.push_back(static_cast<char>(std::toupper(c)));
    }
    const std::int64_t listAt = in.i64(40);
    // The lower bound also rules out negative offsets, which makes the unsigned cast valid. An
    // offset equal to the file size passes here and is refused by the tag read below.
    if (listAt < std::int64_t(kVst3Header) || std::uint64_t(listAt) > in.size())
        in.fail("the chunk list offset points outside the file");
    const auto list = std::size_t(listAt);
    if (!in.tagIs(list, kVst3List)) in.fail("no chunk list where the header points");
    const std::int32_t count = in.i32(list + 4);
    if (count < 0) in.fail("negative chunk count");
    in.need(list + 8, kListEntry * std::size_t(count));
    // A flag instead of a test for emptiness, since a listed component state of zero bytes counts
    // as present.
    bool haveComponent = false;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::size_t entry = list + 8 + kListEntry * std::size_t(i);
        const std::int64_t offset = in.i64(entry + 4), size = in.i64(entry + 12);
        // Compares against the bytes left after offset, because offset + size could overflow. In a
        // 200-byte file, offset 180 with size 30 is refused, as only 20 bytes remain. Entries with
        // other tags must pass this too.
        if (offset < 0 || size < 0 || std::uint64_t(offset) > in.size() || std::uint64_t(size) > in.size() - std::uint64_t(offset))
            in.fail("the " + in.tag(entry) + " chunk lies outside the file");
        const auto data = in.range(std::size_t(offset), std::size_t(size));
        // The first entry of each kind wins; repeated ones and other tags are skipped.
        if (in.tagIs(entry, kVst3Component) && !haveComponent) {
            preset.componentState.assign(data.begin(), data.end());
            haveComponent = true;
        } else if (in.tagIs(entry, kVst3Controller) && !preset.controllerState) {
            preset.controllerState.emplace(data.begin(), data.end());
        }
    }
    if (!haveComponent) in.fail("no component state (Comp) in the chunk list");
    return preset;
}

}  // namespace render::presets
