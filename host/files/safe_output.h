// Output files that never appear half-written under their final name: the
// data goes to a temporary file in the same folder, which is renamed into
// place only once it is complete, and removed otherwise (also when a signal
// ends the tool). A symbolic link is followed, dangling or not: the file it
// names is written and the link stays; a loop of links is refused. A file
// that is replaced keeps its permission bits, and its owner and group where
// the process may give them; other hard links to it keep the old content.
// A device, pipe or socket (such as /dev/stdout) is written directly, as
// there is no file to replace; so is "-", standard output.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
    // The name the user gave, for messages.
    const std::string& finalPath() const { return finalPath_; }
    // Renames the finished temporary file to the final path, replacing any
    // file there. Throws RuntimeError naming the final path.
    void commit();

private:
    std::string finalPath_;   // as the user gave it
    std::string targetPath_;  // the file replaced on commit
    std::string temporaryPath_;
    int lockFd_ = -1;      // the temporary file, locked while it is ours
    bool direct_ = false;  // written in place: not a regular file
    bool committed_ = false;
};

// The files of one command, which appear together or not at all: each is
// written to its temporary file, and only when every one is complete are
// they all renamed into place. Folders the command creates for them are
// removed again when it fails.
class OutputSet {
public:
    OutputSet() = default;
    // Removes the temporary files, then the folders created, unless committed.
    ~OutputSet();
    OutputSet(const OutputSet&) = delete;
    OutputSet& operator=(const OutputSet&) = delete;

    // Creates folder (or the folder a dangling link there names) and any
    // missing parents, remembering the new ones. Throws RuntimeError naming
    // folder.
    void createFolder(const std::string& folder);
    // Adds an output file (its temporary file is made now). Throws RuntimeError.
    SafeOutput& add(const std::string& finalPath);
    // Writes bytes as a new output file of the set. Throws RuntimeError.
    void addBytes(const std::string& finalPath, std::string_view bytes);
    // Renames every file into place, holding signals meanwhile. Throws
    // RuntimeError.
    void commit();

private:
    std::vector<std::unique_ptr<SafeOutput>> outputs_;
    std::vector<std::string> createdFolders_;  // outermost first
    bool committed_ = false;
};

// Writes bytes into output's temporary file. Throws RuntimeError naming
// its final path.
void writeBytes(const SafeOutput& output, std::string_view bytes);

// Removes the hidden temporary files of the output path (".NAME.tmp-XXXXXX"
// beside the file it names) that no running tool holds: those a tool killed
// by SIGKILL left behind. Main thread; never throws.
void removeStaleTemporaries(const std::string& finalPath);

// Writes bytes to path through a one-file OutputSet. Throws RuntimeError.
void writeFileSafely(const std::string& path, std::string_view bytes);

// Refuses, before any work, a file (not a folder) where folder or a folder
// above it would go: the command line names a folder that cannot be made.
// Throws UsageError naming folder.
void refuseFileWhereFolderGoes(const std::string& folder);

}  // namespace render
