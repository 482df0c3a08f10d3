// Output files that never appear half-written under their final name: the
// data goes to a temporary file in the same folder, which is renamed into
// place only once it is complete, and removed otherwise. A link is followed
// (the file it names is replaced, the link stays), and a device, pipe or
// socket (such as /dev/stdout) is written directly, as there is no file to
// replace.
#pragma once

#include <string>
#include <string_view>

namespace render {

class SafeOutput {
public:
    // Creates an empty temporary file beside finalPath (or beside the file a
    // link there names). Throws RuntimeError naming finalPath when that is a
    // folder or its folder does not take new files.
    explicit SafeOutput(std::string finalPath);
    // Removes the temporary file unless commit succeeded.
    ~SafeOutput();
    SafeOutput(const SafeOutput&) = delete;
    SafeOutput& operator=(const SafeOutput&) = delete;

    // Where to write the data.
    const std::string& temporaryPath() const { return temporaryPath_; }
    // Renames the finished temporary file to the final path, replacing any
    // file there. Throws RuntimeError naming the final path.
    void commit();

private:
    std::string finalPath_;   // as the user gave it
    std::string targetPath_;  // the file replaced on commit
    std::string temporaryPath_;
    bool direct_ = false;  // written in place: not a regular file
    bool committed_ = false;
};

// Writes bytes to path through a SafeOutput. Throws RuntimeError.
void writeFileSafely(const std::string& path, std::string_view bytes);

}  // namespace render
