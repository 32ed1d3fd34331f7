/*
 * Turns strings-file text into a map from key to text and answers lookups from one process-wide
 * cache. The first lookup loads the bundle's table under the cache mutex; later ones only search
 * the maps until reload empties them. When the bundle's table cannot be used whole, a second map
 * is filled from the built-in texts and searched after the first. StringsTable::parse runs the
 * same parser on a given text without touching the cache.
 */
#include "platform/StringsTable.h"

#include "platform/BuiltInStrings.h"
#include "platform/Bundle.h"
#include "platform/Files.h"
#include "platform/Log.h"

#include <algorithm>
#include <mutex>

namespace nuvela {

namespace {

// Reads `"key" = "value";` entries. A malformed entry is skipped up to the end of the line
// it starts on, so one bad line costs only its own entry.
class StringsParser {
public:
    // `logEach`: one log line per malformed entry; otherwise the caller reports the count.
    StringsParser(const std::string& text, bool logEach) : text_(text), logEach_(logEach) {
        if (text_.compare(0, 3, "\xEF\xBB\xBF") == 0) pos_ = 3;  // byte-order mark
    }

    // A key that occurs twice keeps its last value. pos_ is not rewound here, so a parser is good
    // for one pass.
    std::unordered_map<std::string, std::string> parse() {
        std::unordered_map<std::string, std::string> table;
        malformed_ = 0;
        for (skipBlanks(); pos_ < text_.size(); skipBlanks()) {
            const std::size_t start = pos_;
            std::optional<std::pair<std::string, std::string>> entry = parseEntry();
            if (entry) {
                table[std::move(entry->first)] = std::move(entry->second);
                continue;
            }
            if (malformed_++ == 0) firstMalformedLine_ = lineOf(start);
            if (logEach_) nlog("StringsTable: malformed entry on line %d skipped", lineOf(start));
            // The search begins at the entry's start, not where parsing stopped: a missing closing
            // quote may have run to the end of the text, and this brings pos_ back to the next
            // line. The new pos_ is also past start, so the loop advances even after a failure.
            const std::size_t newline = text_.find('\n', start);
            pos_ = newline == std::string::npos ? text_.size() : newline + 1;
        }
        return table;
    }

    int malformed() const { return malformed_; }
    int firstMalformedLine() const { return firstMalformedLine_; }

private:
    // On failure pos_ stays wherever parsing stopped; parse repositions it from the start it
    // saved.
    std::optional<std::pair<std::string, std::string>> parseEntry() {
        std::optional<std::string> key = quoted();
        if (!key) return std::nullopt;
        skipBlanks();
        if (!consume('=')) return std::nullopt;
        skipBlanks();
        std::optional<std::string> value = quoted();
        if (!value) return std::nullopt;
        skipBlanks();
        if (!consume(';')) return std::nullopt;
        return std::make_pair(std::move(*key), std::move(*value));
    }

    // Whitespace, /* block */ and // line comments.
    void skipBlanks() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                ++pos_;
            } else if (text_.compare(pos_, 2, "/*") == 0) {
                const std::size_t end = text_.find("*/", pos_ + 2);
                pos_ = end == std::string::npos ? text_.size() : end + 2;
            } else if (text_.compare(pos_, 2, "//") == 0) {
                const std::size_t end = text_.find('\n', pos_);
                pos_ = end == std::string::npos ? text_.size() : end + 1;
            } else {
                return;
            }
        }
    }

    bool consume(char expected) {
        if (pos_ >= text_.size() || text_[pos_] != expected) return false;
        ++pos_;
        return true;
    }

    // Returns the text between the quotes with escapes resolved. A raw line break inside the
    // quotes is kept as part of the text.
    std::optional<std::string> quoted() {
        if (!consume('"')) return std::nullopt;
        std::string out;
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"') return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash as the very last character has nothing to escape, so the string counts
            // as unclosed.
            if (pos_ >= text_.size()) break;
            const char escaped = text_[pos_++];
            switch (escaped) {
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case 'r': out += '\r'; break;
                default: out += escaped; break;  // \" \\ \' and anything else stand for themselves
            }
        }
        return std::nullopt;  // no closing quote
    }

    // One plus the line breaks before the position: with two of them ahead, the result is 3.
    int lineOf(std::size_t position) const {
        return 1 + static_cast<int>(std::count(text_.begin(), text_.begin() + position, '\n'));
    }

    // Held by reference, so the string must outlive the parser.
    const std::string& text_;
    const bool logEach_;
    std::size_t pos_ = 0;
    int malformed_ = 0;
    int firstMalformedLine_ = 0;
};

struct TableCache {
    std::mutex mutex;
    bool loaded = false;
    std::unordered_map<std::string, std::string> entries;
    // The texts the program was built with: they stand in for the keys a damaged bundle
    // table lacks, so the login window keeps its labels and its button.
    std::unordered_map<std::string, std::string> builtIn;
};

TableCache& cache() {
    // Never deleted, so a lookup still works while static objects are being destroyed.
    static TableCache* c = new TableCache;
    return *c;
}

// The bundle's table; a damaged one (unreadable, empty, or with entries that do not
// parse) gets one log line and is completed from the built-in texts.
void loadLocked(TableCache& c) {
    // The caller must hold c.mutex.
    if (c.loaded) return;
    // Set before reading, so a failed load counts too: it is logged once and not tried again on
    // each lookup, until reload clears the flag.
    c.loaded = true;
    c.entries.clear();
    c.builtIn.clear();
    const std::optional<std::string> path = Bundle::pathForResource("InfoPlist", "strings");
    // This value stands when no path was found, since readWholeFile is then not called to set it.
    ReadFailure why = ReadFailure::Missing;
    const std::optional<std::string> text = path ? readWholeFile(*path, kBundleFileCap, &why) : std::nullopt;
    const auto useBuiltIn = [&c] { c.builtIn = StringsParser(kBuiltInStrings, false).parse(); };
    if (!text) {
        nlog("StringsTable: InfoPlist.strings in %s is %s; the built-in texts are used",
             Bundle::resourceDirectory().c_str(), describe(why));
        useBuiltIn();
        return;
    }
    StringsParser parser(*text, false);
    c.entries = parser.parse();
    if (parser.malformed() > 0) {
        nlog("StringsTable: InfoPlist.strings has %d malformed entries (the first on line %d); the built-in texts "
             "fill the gaps",
             parser.malformed(), parser.firstMalformedLine());
        useBuiltIn();
    } else if (c.entries.empty()) {
        nlog("StringsTable: InfoPlist.strings holds no text; the built-in texts are used");
        useBuiltIn();
    }
}

}  // namespace

std::unordered_map<std::string, std::string> StringsTable::parse(const std::string& text) {
    return StringsParser(text, true).parse();
}

std::optional<std::string> StringsTable::lookup(const std::string& key) {
    TableCache& c = cache();
    std::lock_guard<std::mutex> lock(c.mutex);
    loadLocked(c);
    // The bundle's text wins, even when it is empty. builtIn stays empty after an undamaged load,
    // so a key that an intact table lacks ends as nullopt.
    if (const auto it = c.entries.find(key); it != c.entries.end()) return it->second;
    if (const auto it = c.builtIn.find(key); it != c.builtIn.end()) return it->second;
    return std::nullopt;
}

std::string StringsTable::localized(const std::string& key, const std::string& fallback) {
    return lookup(key).value_or(fallback);
}

// Only empties the cache; the next lookup reads the file again.
void StringsTable::reload() {
    TableCache& c = cache();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.loaded = false;
    c.entries.clear();
    c.builtIn.clear();
}

}  // namespace nuvela
