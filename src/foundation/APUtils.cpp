/*
 * Converts between instants, wire times and text, checks and shortens text, and wraps file, hash
 * and logging calls. Time conversions go through whole seconds: an instant is floored to seconds,
 * shifted by the fixed reference offset and handed to DatePattern, which knows no zone, and
 * parsing runs that path backwards. Wire times are formatted without the shift, because they
 * already are wall-clock readings. The only lasting state here is the zone name table, built on
 * first use; the current time comes from the ServerClock singleton.
 */
#include "foundation/APUtils.h"

#include "foundation/DatePattern.h"
#include "foundation/ServerClock.h"
#include "foundation/Utf16.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/MacAddress.h"
#include "platform/Md5.h"
#include "platform/Uuid.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace nuvela {

namespace fs = std::filesystem;

namespace {

// 8 * 3600 = 28800 seconds. Formatting adds it and parsing subtracts it, so both must use the same
// value for a date to survive the round trip.
constexpr int64_t kReferenceOffsetSeconds = APUtils::kReferenceZoneHours * 3600;
// Instants are kept well inside what the calendar and the clock's nanoseconds can hold.
constexpr double kLargestUnixSeconds = 9.0e9;  // about the year 2255

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Digits from `pos` on; returns how many.
std::size_t digitRun(const std::string& text, std::size_t pos) {
    std::size_t end = pos;
    while (end < text.size() && isDigit(text[end])) ++end;
    return end - pos;
}

// -?\d+ from `pos`; advances `pos` past it, false when there is none.
bool readSignedDigits(const std::string& text, std::size_t& pos) {
    // Works on a copy, so that a lone "-" leaves the caller's position where it was.
    std::size_t at = pos;
    if (at < text.size() && text[at] == '-') ++at;
    const std::size_t digits = digitRun(text, at);
    if (digits == 0) return false;
    pos = at + digits;
    return true;
}

// Whole seconds of an instant, rounded toward the past.
int64_t unixSeconds(APUtils::Date date) {
    // A plain cast would round toward zero: half a second before 1970 would become second 0
    // instead of -1 and show the wrong day.
    return std::chrono::floor<std::chrono::seconds>(date.time_since_epoch()).count();
}

APUtils::Date dateFromUnixSeconds(double seconds) {
    // NaN compares false with both limits below, so it would slip past them into an integer
    // conversion that has no defined result. It becomes 1970 instead.
    if (std::isnan(seconds)) seconds = 0;
    if (seconds > kLargestUnixSeconds) seconds = kLargestUnixSeconds;
    if (seconds < -kLargestUnixSeconds) seconds = -kLargestUnixSeconds;
    // The limits must come first: at a nanosecond clock 9.0e9 seconds are 9.0e18 ticks, just under
    // the 64-bit maximum of about 9.22e18.
    const auto since = std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(seconds));
    return APUtils::Date(since);
}

// The wire clock as whole wall-clock seconds since 1970 (no zone involved).
int64_t wireWallSeconds(double timeInterval) {
    // Going through dateFromUnixSeconds brings its NaN and range handling along. Wire time
    // 2208988800 gives 0, which formats as 1970-01-01 00:00:00.
    return unixSeconds(dateFromUnixSeconds(timeInterval - static_cast<double>(APUtils::kSecondsFrom1900To1970)));
}

// Two times match when their formatted texts do, so the pattern decides what counts: "yyyy-MM"
// keeps the year, and the same month of two different years does not match.
bool sameWireText(double t1, double t2, const char* pattern) {
    return DatePattern::format(wireWallSeconds(t1), pattern) == DatePattern::format(wireWallSeconds(t2), pattern);
}

const std::unordered_map<std::string, int>& zoneTable() {
    // Built once, by whichever call comes first, and never freed, so the returned reference stays
    // valid even while static objects are destroyed at exit.
    static const auto* table = [] {
        auto* zones = new std::unordered_map<std::string, int>;
        for (int n = 1; n <= 12; ++n) {
            (*zones)["西" + std::to_string(n) + "区"] = -n;
            (*zones)["东" + std::to_string(n) + "区"] = n;
        }
        (*zones)["格林威治标准时区"] = 0;
        (*zones)["国际日期变更线"] = 13;
        // These hours run on from the date line's 13, so "东14虚拟" is 14 and "东30虚拟" is 30.
        for (int n = 14; n <= 30; ++n) (*zones)["东" + std::to_string(n) + "虚拟"] = n;
        return zones;
    }();
    return *table;
}

// Length in bytes of the white space or line break (ASCII or Unicode) starting at `i`, 0 if none.
std::size_t spaceAt(std::string_view s, std::size_t i) {
    // The index must lie inside the text; it is not checked here.
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // 0x09 to 0x0D are tab, line feed, vertical tab, form feed and carriage return.
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
    static constexpr std::array<std::string_view, 19> kUnicodeSpaces = {
        "\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006",
        "\u2007", "\u2008", "\u2009", "\u200A", "\u2028", "\u2029", "\u202F", "\u205F", "\u3000"};
    for (const std::string_view space : kUnicodeSpaces) {
        if (s.substr(i).starts_with(space)) return space.size();
    }
    return 0;
}

std::size_t utf8Length(const std::string& s) {
    std::size_t count = 0;
    // Counts every byte except UTF-8 continuation bytes (binary 10xxxxxx), so "东8区" is 7 bytes but
    // 3 characters.
    for (const char c : s) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

std::string dropLastCharacters(const std::string& s, std::size_t n) {
    std::size_t end = s.size();
    while (n > 0 && end > 0) {
        --end;
        // A character counts as dropped only when its first byte is reached, so the cut never
        // splits a multi-byte character. Asking for more than there are gives an empty text.
        if ((static_cast<unsigned char>(s[end]) & 0xC0) != 0x80) --n;
    }
    return s.substr(0, end);
}

std::optional<std::string> pathOfFileUrl(const std::string& url) {
    static const std::string kScheme = "file://";
    if (url.compare(0, kScheme.size(), kScheme) != 0) return std::nullopt;
    std::string path;
    for (std::size_t i = kScheme.size(); i < url.size(); ++i) {
        // Only a "%" with two hex digits after it is decoded, which also keeps stoi from throwing.
        // Any other "%" is copied as it stands.
        if (url[i] == '%' && i + 2 < url.size() && std::isxdigit(static_cast<unsigned char>(url[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(url[i + 2]))) {
            path += static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            path += url[i];
        }
    }
    if (path.rfind("localhost/", 0) == 0) path.erase(0, 9);
    return path;
}

bool isProtectedDirectory(const std::string& directory) {
    std::error_code error;
    // Resolves links and ".." first, so that a roundabout spelling of the root or home directory
    // is recognised too.
    const fs::path target = fs::weakly_canonical(directory, error);
    // A path that cannot be resolved counts as protected.
    if (error || target.empty() || target == target.root_path()) return true;
    const fs::path home = fs::weakly_canonical(homeDirectory(), error);
    return !error && target == home;
}

}  // namespace

// --- Text checks -----------------------------------------------------------------------

// The checks below match the whole text against these patterns:
//   [0-9a-zA-Z]
//   ^([01]?\d\d?|2[0-4]\d|25[0-5]) four times, joined by "."
//   ^-?\d+$
//   ^(-?\d+)(\.\d+)?$
bool APUtils::doesMatchRegStringExp(const std::string& text) {
    return text.size() == 1 && std::isalnum(static_cast<unsigned char>(text[0])) != 0;
}

bool APUtils::isIpAddress(const std::string& text) {
    std::size_t pos = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (pos >= text.size() || text[pos] != '.') return false;
            ++pos;
        }
        // One to three digits; three-digit parts up to 255 (leading zeros allowed).
        const std::size_t digits = digitRun(text, pos);
        // The length test stands before stoi, which therefore sees one to three digits and cannot
        // throw. "001" passes, "256" does not.
        if (digits == 0 || digits > 3 || std::stoi(text.substr(pos, digits)) > 255) return false;
        pos += digits;
    }
    // Anything after the fourth part, even a space, makes the match fail.
    return pos == text.size();
}

bool APUtils::isIntegerNumber(const std::string& text) {
    std::size_t pos = 0;
    return readSignedDigits(text, pos) && pos == text.size();
}

bool APUtils::isFloatNumber(const std::string& text) {
    std::size_t pos = 0;
    if (!readSignedDigits(text, pos)) return false;
    // A number without decimals counts as a float too.
    if (pos == text.size()) return true;
    if (text[pos] != '.') return false;
    const std::size_t decimals = digitRun(text, pos + 1);
    // For "-1.50", pos is 2 and decimals is 2, and 2 + 1 + 2 is the whole length of 5. "1." fails
    // for want of a digit after the point.
    return decimals > 0 && pos + 1 + decimals == text.size();
}

bool APUtils::isDigitNumber(const std::string& text) { return isIntegerNumber(text) || isFloatNumber(text); }

// The result points into the caller's text, which must outlive it. A text of nothing but white
// space gives an empty view.
std::string_view APUtils::trimmed(std::string_view s) {
    std::size_t begin = 0;
    while (begin < s.size()) {
        const std::size_t length = spaceAt(s, begin);
        if (length == 0) break;
        begin += length;
    }
    std::size_t end = s.size();
    while (end > begin) {
        // UTF-8 can only be read forwards, so the scan steps back over continuation bytes to where
        // the last character starts.
        std::size_t start = end - 1;  // first byte of the last character
        while (start > begin && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
        // The white space must reach exactly to the end; stray continuation bytes behind it stop
        // the trimming.
        if (spaceAt(s, start) != end - start) break;
        end = start;
    }
    return s.substr(begin, end - begin);
}

std::optional<std::string> APUtils::trim(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return std::string(trimmed(*text));
}

bool APUtils::isEmptyString(const std::optional<std::string>& text) {
    return !text || trim(text)->empty();
}

std::string APUtils::getFilenameFromPath(const std::string& path) {
    // A path without a slash is returned whole, and one that ends in a slash gives an empty name.
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// --- Dates and wire times --------------------------------------------------------------

std::string APUtils::currentDateTime() { return stringFromDate(ServerClock::getInstance().now()); }

std::string APUtils::stringFromDate(Date date) { return stringFromDate(date, kDateTimePattern); }

std::string APUtils::stringFromDate(Date date, const std::string& dateFormatter) {
    // Shifting the seconds lets the zone-free formatter print the UTC+8 clock: Unix second 0
    // becomes 28800 and prints as 1970-01-01 08:00:00.
    return DatePattern::format(unixSeconds(date) + kReferenceOffsetSeconds, dateFormatter);
}

std::optional<APUtils::Date> APUtils::dateFromString(const std::string& text) {
    return dateFromString(text, kDateTimePattern);
}

std::optional<APUtils::Date> APUtils::dateFromString(const std::string& text, const std::string& dateFormatter) {
    const std::optional<int64_t> wall = DatePattern::parse(text, dateFormatter);
    if (!wall) return std::nullopt;
    // The clock counts nanoseconds in 64 bits (years 1678 to 2261): a date outside that
    // does not parse rather than overflow.
    constexpr int64_t kLimit = std::chrono::duration_cast<std::chrono::seconds>(Date::duration::max()).count() - 86400;
    const int64_t seconds = *wall - kReferenceOffsetSeconds;
    // The limit lies a day inside the clock's range at both ends, so building the Date below
    // cannot overflow.
    if (seconds > kLimit || seconds < -kLimit) return std::nullopt;
    return Date(std::chrono::seconds(seconds));
}

bool APUtils::isInSameMinuteSine1900(double timeInterval1, double timeInterval2) {
    return sameWireText(timeInterval1, timeInterval2, "yyyy-MM-dd HH:mm");
}

bool APUtils::isInTheSameYearBewteenTimeInterval(double timeInterval1, double timeInterval2) {
    return sameWireText(timeInterval1, timeInterval2, "yyyy");
}

bool APUtils::isInTheSameMonthBewteenTimeInterval(double timeInterval1, double timeInterval2) {
    return sameWireText(timeInterval1, timeInterval2, "yyyy-MM");
}

APUtils::Date APUtils::timeIntervalSince1900ToDate(int kind, double timeInterval, int zoneHours) {
    // Zero stands for "no time given", not for the start of 1900.
    if (timeInterval == 0.0) return ServerClock::getInstance().now();
    const double since1970 = timeInterval - static_cast<double>(kSecondsFrom1900To1970);
    switch (kind) {
        // Wire time 2208988800 read at UTC+8 gives -28800, which is 16:00 UTC on 1969-12-31.
        case 1: return dateFromUnixSeconds(since1970 - kReferenceOffsetSeconds);
        // The hours are widened before multiplying, so that a large value cannot overflow int. A
        // zone of -5 adds 18000 seconds.
        case 2: return dateFromUnixSeconds(since1970 - static_cast<double>(int64_t{zoneHours} * 3600));
        default: return ServerClock::getInstance().now();
    }
}

std::string APUtils::timeIntervalSince1900ToDateTimeString(int kind, double timeInterval, int zoneHours,
                                                           const std::string& formater) {
    // Written as a negated ">=" so that NaN, which fails every comparison, gives "0" as well.
    if (!(timeInterval >= static_cast<double>(kSecondsFrom1900To1970))) return "0";
    // Other kinds have no wire clock to show, so they take the server time, which stringFromDate
    // puts at UTC+8.
    if (kind != 1 && kind != 2) return stringFromDate(timeIntervalSince1900ToDate(kind, timeInterval, zoneHours), formater);
    // A wire time already is the exchange's wall clock: it is shown as it stands, in any
    // exchange zone and whatever the machine's zone.
    const auto wallSince1970 = static_cast<int64_t>(timeInterval) - kSecondsFrom1900To1970;
    return DatePattern::format(wallSince1970, formater);
}

int64_t APUtils::upateTimeSince1900ByHHMMSS(int64_t time, int hour, int minute, int second) {
    int64_t secondOfDay = time % 86400;
    // The remainder takes the sign of the dividend. For time -1 it is -1 and becomes 86399, so the
    // day starts at -86400 and not at 0.
    if (secondOfDay < 0) secondOfDay += 86400;
    // The parts are not range-checked: hour 24 lands on the next day's midnight.
    return time - secondOfDay + int64_t{hour} * 3600 + int64_t{minute} * 60 + second;
}

int APUtils::stringToTimezone(const std::optional<std::string>& zoneName) {
    if (!zoneName) return kReferenceZoneHours;
    const auto& table = zoneTable();
    const auto found = table.find(*zoneName);
    return found == table.end() ? kReferenceZoneHours : found->second;
}

// --- Numbers as text -------------------------------------------------------------------

std::string APUtils::getDotString(int64_t value, int dot) {
    if (value == 0) return "0";
    // The magnitude in unsigned arithmetic, so that the most negative value has one too.
    const uint64_t magnitude = value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    // A negative count of decimals is treated as none.
    const std::size_t decimals = dot > 0 ? static_cast<std::size_t>(dot) : 0;
    // Pads until one digit is left in front of the point. For (-5, 2), "5" becomes "005", then
    // "0.05", and the sign goes on last.
    if (digits.size() < decimals + 1) digits.insert(0, decimals + 1 - digits.size(), '0');
    if (decimals > 0) digits.insert(digits.size() - decimals, 1, '.');
    return value < 0 ? "-" + digits : digits;
}

std::string APUtils::shortStringWithString(const std::string& text) {
    if (utf8Length(text) <= 6) return text;
    // The characters are cut off, not rounded: "1999999" gives "1999K".
    return dropLastCharacters(text, 3) + "K";
}

std::string APUtils::shortNumberWithNumber(int64_t value) {
    if (value <= 0) return "0";
    return shortStringWithString(std::to_string(static_cast<uint64_t>(value)));
}

std::string APUtils::shortNumberWithUInteger(uint32_t value) { return shortStringWithString(std::to_string(value)); }

// --- Files -----------------------------------------------------------------------------

void APUtils::removeAllFilesInDirectory(const std::string& directory) {
    struct stat info {};
    if (lstat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return;  // a link is not followed
    if (isProtectedDirectory(directory)) {
        nlog("refusing to wipe %s", directory.c_str());
        return;
    }
    std::error_code error;
    // An error while listing ends the loop, whereas one entry that cannot be removed does not keep
    // the others from going. The directory itself stays.
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        fs::remove_all(it->path(), ignored);  // removes links themselves, never their targets
    }
}

bool APUtils::copyFileAtPath(const std::string& source, const std::string& destination) {
    struct stat info {};
    // stat follows links, so a link to a regular file is a valid source.
    if (stat(source.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || access(source.c_str(), R_OK) != 0) return false;
    // lstat does not follow links, so even a link that points nowhere counts as an existing
    // destination.
    if (lstat(destination.c_str(), &info) == 0) return false;
    // The whole file is held in memory before anything is written.
    const std::optional<std::string> bytes = readWholeFile(source);
    return bytes && writeFileAtomically(destination, *bytes);
}

bool APUtils::copyFileAtURL(const std::string& sourceUrl, const std::string& destinationUrl) {
    const auto source = pathOfFileUrl(sourceUrl);
    const auto destination = pathOfFileUrl(destinationUrl);
    return source && destination && copyFileAtPath(*source, *destination);
}

// --- Identity and obscuring ------------------------------------------------------------

std::string APUtils::getUUID() { return makeUuidV4(); }

std::string APUtils::getMacAddress() {
    const std::array<uint8_t, 6> mac = macAddress();
    // Six pairs of digits, five colons and the closing NUL make 18.
    char text[18];
    std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return text;
}

std::string APUtils::convertMD5String(const std::string& text) {
    std::string hex = md5Hex(std::string_view(text.c_str()));  // up to the first NUL
    // toupper is undefined for negative values, hence the detour through unsigned char.
    for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return hex;
}

std::u16string APUtils::encryptWithRC4(const std::u16string& text, const std::u16string& key) {
    // An empty key must leave here, because the schedule below takes a remainder by its length.
    if (key.empty() || text.empty()) return text;
    std::array<uint8_t, 256> s{};
    for (int n = 0; n < 256; ++n) s[n] = static_cast<uint8_t>(n);
    // Key schedule over 255 steps: i never reaches 255.
    unsigned j = 0;
    // The number of steps shapes the whole key stream; changing it would make texts obscured
    // before unreadable.
    for (unsigned i = 0; i < 255; ++i) {
        // The key repeats when it is shorter than the schedule, and only the low byte of each of
        // its units counts.
        const uint8_t k = static_cast<uint8_t>(key[i % key.size()] & 0xFF);
        j = (j + s[i] + k) & 0xFF;
        std::swap(s[i], s[j]);
    }
    // Output without swapping, so the same key stream comes out every time.
    std::u16string result = text;
    unsigned i = 0;
    j = 0;
    for (char16_t& unit : result) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        const uint8_t k = s[(s[i] + s[j]) & 0xFF];
        // The high byte stays: 0x4E2D with stream byte 0x0F gives 0x4E22, and a second pass gives
        // 0x4E2D again.
        unit = static_cast<char16_t>(unit ^ k);
    }
    return result;
}

std::string APUtils::encryptWithRC4(const std::string& text, const std::string& key) {
    // The detour through UTF-8 keeps surrogate pairs whole, because a unit's high byte alone tells
    // whether it is half of a pair, and that byte does not change.
    return Utf16::toUtf8(encryptWithRC4(Utf16::fromUtf8(text), Utf16::fromUtf8(key)));
}

// --- Plain functions -------------------------------------------------------------------

void APLog(const char* format, ...) {
    if (format == nullptr) return;
    va_list args;
    va_start(args, format);
    va_list copy;
    // An argument list can be walked only once, so the measuring pass gets a copy and the writing
    // pass the original.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    // The extra byte lets vsnprintf put its NUL on the string's own terminator.
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    // The finished text goes in as an argument, so that percent signs in it are not read as a
    // format.
    nlog("%s", text.c_str());
}

int64_t numberMax(std::initializer_list<int64_t> values) {
    int64_t result = std::numeric_limits<int64_t>::min();
    for (const int64_t v : values) result = v > result ? v : result;
    return result;
}

int64_t numberMin(std::initializer_list<int64_t> values) {
    int64_t result = std::numeric_limits<int64_t>::max();
    for (const int64_t v : values) result = v < result ? v : result;
    return result;
}

int64_t numberSum(std::initializer_list<int64_t> values) {
    uint64_t sum = 0;  // unsigned, so that overflow wraps instead of being undefined
    for (const int64_t v : values) sum += static_cast<uint64_t>(v);
    return static_cast<int64_t>(sum);
}

int64_t numberAvg(std::initializer_list<int64_t> values) {
    if (values.size() == 0) return 0;
    // The count must be signed, or a negative sum would be converted to unsigned before dividing.
    // {-3, -4} gives -7 / 2 = -3. A sum that wraps carries over into the average.
    return numberSum(values) / static_cast<int64_t>(values.size());
}

int64_t numberAbs(int64_t value) {
    // The most negative value has no positive counterpart in 64 bits and comes back unchanged.
    return value < 0 ? static_cast<int64_t>(uint64_t{0} - static_cast<uint64_t>(value)) : value;
}

}  // namespace nuvela
