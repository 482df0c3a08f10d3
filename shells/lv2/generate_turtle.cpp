// Writes the bundle's Turtle files; run by the build.
//
//   generate_turtle BUNDLE_DIR BINARY_NAME
//
// Exit status 0 when all three files are written, 1 otherwise.
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "turtle_documents.h"

namespace {

bool writeFile(const std::string& path, const std::string& text) {
    // Binary mode keeps line ends identical on every platform. The directory must already exist,
    // since ofstream creates none.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // Closing before the test flushes the buffer, so a full disk is reported as well as a failed
    // open or write.
    file.close();
    if (file) return true;
    std::fprintf(stderr, "generate_turtle: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: generate_turtle BUNDLE_DIR BINARY_NAME\n", stderr);
        return 2;
    }
    using namespace tonnerell3::lv2_shell;
    try {
        const std::string dir = std::string(argv[1]) + "/";
        // The && chain stops at the first failure: later files are not attempted, while those
        // already written stay.
        const bool written = writeFile(dir + "manifest.ttl", manifestDocument(argv[2])) &&
                             writeFile(dir + kPluginDocumentName, pluginDocument()) &&
                             writeFile(dir + kPresetsDocumentName, presetsDocument());
        // writeFile has already printed the path that failed.
        return written ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "generate_turtle: %s\n", e.what());
        return 1;
    }
}
