#pragma once
// Small fixtures of the foundation tests: a temporary folder, a bundle of fixture files
// (restored to the real resources afterwards) and a capture of log lines.
#include <memory>
#include <string>
#include <vector>

namespace nuvela::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& content) const;
    std::string read(const std::string& name) const;

private:
    std::string path_;
};

// While alive, the bundle is a temporary folder that the test fills; the strings table is
// re-read from it. Afterwards the real resources (NUVELA_RESOURCES) are back.
class FixtureBundle {
public:
    FixtureBundle();
    ~FixtureBundle();
    void write(const std::string& name, const std::string& content);  // then reloads the strings
    const std::string& path() const { return dir_.path(); }

private:
    TempDir dir_;
};

// Points the bundle at the real resources of the build (NUVELA_RESOURCES).
void useRealResources();

// Collects every log line while alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::vector<std::string> lines() const;

private:
    struct State;
    std::shared_ptr<State> state_;  // shared with the installed sink
};

}  // namespace nuvela::test
