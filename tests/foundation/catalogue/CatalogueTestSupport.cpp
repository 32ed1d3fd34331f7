/*
 * Supplies the surroundings of the catalogue tests and the bytes they feed in. The home and bundle
 * fixtures redirect process-wide state (environment variables, resource directory) in their
 * constructors, reload the singletons that read it, and undo the redirection in their destructors,
 * so their lifetimes should nest. Log capture puts a sink in place for its own lifetime. The byte
 * builders stack up: a file is a header followed by records, and a record is little-endian
 * integers and fixed-width text.
 */
#include "CatalogueTestSupport.h"

#include "platform/Bundle.h"
#include "platform/Gb18030.h"
#include "platform/Log.h"
#include "platform/StringsTable.h"
#include "platform/UserDefaults.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace nuvela::cattest {

namespace {

std::optional<std::string> getEnv(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// A variable that was unset before is unset again, because an empty value is not the same as an
// absent one.
void restoreEnv(const char* name, const std::optional<std::string>& value) {
    if (value) {
        setenv(name, value->c_str(), 1);
    } else {
        unsetenv(name);
    }
}

void useRealResources() {
    if (const char* resources = std::getenv("NUVELA_RESOURCES")) Bundle::setResourceDirectory(resources);
    StringsTable::reload();
}

// Lowest byte first: 513 in two bytes becomes 01 02. Bits above the given width are dropped.
void putLittleEndian(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The length is checked after encoding, since the field is 32 bytes of GB 18030, not of UTF-8.
// Refusing 32 or more keeps at least one zero byte after the text: "cu2505" is 6 bytes plus 26
// zeros.
void putText(std::string& out, const std::string& utf8) {
    const std::string encoded = utf8ToGb18030(utf8).value();
    if (encoded.size() >= 32) throw std::invalid_argument("text too long for a record: " + utf8);
    out += encoded;
    out.append(32 - encoded.size(), '\0');
}

}  // namespace

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nuvela-cat-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the path is taken from the buffer afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overload reports failures without throwing, which a destructor must not do.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(const std::string& name, const std::string& content) const {
    std::filesystem::create_directories(std::filesystem::path(file(name)).parent_path());
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out << content;
}

std::string TempDir::read(const std::string& name) const { return readFile(file(name)); }

bool TempDir::exists(const std::string& name) const { return std::filesystem::exists(file(name)); }

// The old values are saved in the initializer list, before the body overwrites them.
TempHome::TempHome() : oldHome_(getEnv("HOME")), oldConfig_(getEnv("XDG_CONFIG_HOME")) {
    setenv("HOME", dir_.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir_.path() + "/.config").c_str(), 1);
    UserDefaults::getInstance().reload();
}

// Runs before dir_ is destroyed, so the variables stop pointing at the folder before it is
// removed.
TempHome::~TempHome() {
    restoreEnv("HOME", oldHome_);
    restoreEnv("XDG_CONFIG_HOME", oldConfig_);
    UserDefaults::getInstance().reload();
}

FixtureBundle::FixtureBundle(const std::string& language) {
    Bundle::setResourceDirectory(dir_.path());
    setLanguage(language);
}

FixtureBundle::~FixtureBundle() { useRealResources(); }

void FixtureBundle::write(const std::string& name, const std::string& content) { dir_.write(name, content); }

void FixtureBundle::setLanguage(const std::string& language) {
    dir_.write("InfoPlist.strings",
               "\"marInfoName\" = \"MarketInfo\";\n\"language\" = \"" + language + "\";\n");
    StringsTable::reload();
}

// Held by shared pointer because the sink keeps its own reference: a line still being delivered
// while the capture ends finds a live mutex and list.
struct LogCapture::State {
    std::mutex mutex;
    std::vector<std::string> lines;
};

LogCapture::LogCapture() : state_(std::make_shared<State>()) {
    setLogSink([state = state_](const std::string& line) {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->lines.push_back(line);
    });
}

LogCapture::~LogCapture() { clearLogSink(); }

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->lines;
}

std::vector<std::string> LogCapture::linesWith(const std::string& text) const {
    std::vector<std::string> found;
    for (const auto& line : lines()) {
        if (line.find(text) != std::string::npos) found.push_back(line);
    }
    return found;
}

// A record is 104 bytes: 2 + 2 + 1, three texts of 32, then 3 single bytes. The name starts at
// offset 5.
std::string recordBytes(const RecordSpec& record) {
    std::string out;
    putLittleEndian(out, record.codeIndex, 2);
    putLittleEndian(out, record.market, 2);
    putLittleEndian(out, record.subMarketKind, 1);
    putText(out, record.name);
    putText(out, record.alias);
    putText(out, record.alias2);
    putLittleEndian(out, record.dot, 1);
    putLittleEndian(out, record.valid, 1);
    putLittleEndian(out, record.reserve, 1);
    return out;
}

std::string recordsBytes(const std::vector<RecordSpec>& records) {
    std::string out;
    for (const auto& record : records) out += recordBytes(record);
    return out;
}

// The header is 6 bytes. An override changes the announced count alone; all the given records are
// still written.
std::string codeTableBytes(uint32_t version, const std::vector<RecordSpec>& records, std::optional<uint16_t> count) {
    std::string out;
    putLittleEndian(out, version, 4);
    putLittleEndian(out, count.value_or(static_cast<uint16_t>(records.size())), 2);
    return out + recordsBytes(records);
}

std::vector<uint8_t> toBytes(const std::string& text) { return {text.begin(), text.end()}; }

// A file that cannot be opened reads as empty text, so check existence first where the difference
// matters.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

}  // namespace nuvela::cattest
