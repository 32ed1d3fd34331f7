#pragma once
// Fixtures of the catalogue tests: a temporary home (HOME and XDG_CONFIG_HOME point into
// it), a bundle of fixture files, a capture of log lines, and builders of code-table
// bytes written independently of the code under test.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nuvela::cattest {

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
    bool exists(const std::string& name) const;

private:
    std::string path_;
};

// HOME and XDG_CONFIG_HOME inside a temporary folder while alive (restored afterwards).
class TempHome {
public:
    TempHome();
    ~TempHome();
    const std::string& path() const { return dir_.path(); }
    std::string dataDirectory() const { return dir_.path() + "/Documents/vadedizad"; }

private:
    TempDir dir_;
    std::optional<std::string> oldHome_;
    std::optional<std::string> oldConfig_;
};

// While alive, the bundle is a temporary folder holding a strings table with
// "marInfoName" = "MarketInfo" and the given language; the real resources come back after.
class FixtureBundle {
public:
    explicit FixtureBundle(const std::string& language = "Hans");
    ~FixtureBundle();
    void write(const std::string& name, const std::string& content);
    void setLanguage(const std::string& language);
    const std::string& path() const { return dir_.path(); }

private:
    TempDir dir_;
};

// Collects every log line while alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::vector<std::string> lines() const;
    // The lines that contain the text.
    std::vector<std::string> linesWith(const std::string& text) const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

// One product record; texts are UTF-8 here and GB 18030 in the bytes.
struct RecordSpec {
    uint16_t codeIndex = 0;
    uint16_t market = 0;
    uint8_t subMarketKind = 0;
    std::string name;
    std::string alias;
    std::string alias2;
    uint8_t dot = 2;
    uint8_t valid = 1;
    uint8_t reserve = 0;
};

std::string recordBytes(const RecordSpec& record);
std::string recordsBytes(const std::vector<RecordSpec>& records);
// A whole code-table file; `count` overrides the announced record count.
std::string codeTableBytes(uint32_t version, const std::vector<RecordSpec>& records,
                           std::optional<uint16_t> count = std::nullopt);
std::vector<uint8_t> toBytes(const std::string& text);

std::string readFile(const std::string& path);

}  // namespace nuvela::cattest
