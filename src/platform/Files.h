#pragma once
// Atomic whole-file writes and defensive reads.
#include <cstddef>
#include <optional>
#include <string>
#include <sys/types.h>

namespace nuvela {

// Writes through a temporary file in the same folder: write, fsync, rename, fsync the
// folder. The old file stays intact if anything fails. Returns false on failure (logged).
bool writeFileAtomically(const std::string& path, const std::string& bytes, mode_t mode = 0644);
std::optional<std::string> readWholeFile(const std::string& path);
// Writes every byte to the descriptor, looping on short writes and EINTR.
bool writeAllBytes(int fd, const char* data, std::size_t size);
bool fileExists(const std::string& path);
bool makeDirectories(const std::string& path);  // mkdir -p; true when it exists afterwards
std::string homeDirectory();                    // $HOME, else the passwd entry

}  // namespace nuvela
