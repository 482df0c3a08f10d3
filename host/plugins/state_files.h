// Reading the files a plug-in's state comes from (chunk files and preset
// files) whole, with a bound: a device or pipe may never end.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace render {

// The whole file at path, of kind "chunk file" or "preset file" (the word
// of its messages), at most largest bytes. Throws RuntimeError naming the
// file and the reason (the system's, as "cannot open chunk file: Permission
// denied") when it cannot be opened or read, is a folder, or holds more.
// Any thread.
std::vector<unsigned char> readStateFile(const std::string& path, const std::string& kind, std::size_t largest);

}  // namespace render
