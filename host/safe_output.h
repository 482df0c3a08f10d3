// Output files that never appear half-written under their final name: the
// data goes to a temporary file in the same folder, which is renamed into
// place only once it is complete, and removed otherwise.
#pragma once

#include <string>
#include <string_view>

namespace render {

class SafeOutput {
public:
    // Creates an empty temporary file beside finalPath. Throws RuntimeError
    // naming finalPath when the folder does not take new files.
    explicit SafeOutput(std::string finalPath);
    // Removes the temporary file unless commit succeeded.
    ~SafeOutput();
    SafeOutput(const SafeOutput&) = delete;
    SafeOutput& operator=(const SafeOutput&) = delete;

    // Where to write the data.
    const std::string& temporaryPath() const { return temporaryPath_; }
    const std::string& finalPath() const { return finalPath_; }
    // Renames the finished temporary file to the final path, replacing any
    // file there. Throws RuntimeError naming the final path.
    void commit();

private:
    std::string finalPath_;
    std::string temporaryPath_;
    bool committed_ = false;
};

// Writes bytes to path through a SafeOutput. Throws RuntimeError.
void writeFileSafely(const std::string& path, std::string_view bytes);

}  // namespace render
