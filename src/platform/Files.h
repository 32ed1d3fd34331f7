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

// Why a read gave no bytes.
enum class ReadFailure { None, Missing, NotRegularFile, TooLarge, Unreadable };
const char* describe(ReadFailure failure);  // "missing", "not a regular file" ...

// Caps of what a read accepts, per kind of file.
constexpr std::size_t kSettingsFileCap = 4u << 20;  // defaults and the keyed archives
constexpr std::size_t kBundleFileCap = 32u << 20;   // bundle files and their copies (code tables, XML)

// Reads a whole file defensively: only a regular file (a link is followed to one) of at
// most `cap` bytes is read, and the open never blocks, so a FIFO, a device, a folder or a
// link to one is refused at once rather than hanging or exhausting memory. On failure
// `why` (when given) says which; nothing is logged here, the caller names the file.
std::optional<std::string> readWholeFile(const std::string& path, std::size_t cap = kBundleFileCap,
                                         ReadFailure* why = nullptr);

// Temporary files are named "." + the target's name + ".tmp-" + six letters or digits.
bool isTemporaryFileName(const std::string& name);
// Removes, from `folder` only (not its subfolders), the regular files with the temporary
// name that a run killed in the middle of a write left behind; one log line each.
// Returns how many were removed.
int removeLeftoverTemporaryFiles(const std::string& folder);
// Writes every byte to the descriptor, looping on short writes and EINTR.
bool writeAllBytes(int fd, const char* data, std::size_t size);
bool fileExists(const std::string& path);
std::string parentOf(const std::string& path);    // "." for a bare name, "/" for a root entry
std::string baseNameOf(const std::string& path);  // the part after the last slash
bool makeDirectories(const std::string& path);  // mkdir -p; true when it exists afterwards
std::string homeDirectory();                    // $HOME, else the passwd entry

}  // namespace nuvela
