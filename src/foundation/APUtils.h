#pragma once
// Stateless utilities shared by every subsystem: text checks, dates and wire times,
// price text with implied decimals, short number text, file copy and wipe, the machine's
// identity (MAC address, MD5 hex) and the obscuring of the saved login.
//
// Wire times are exchange wall-clock seconds since 1900-01-01 00:00:00. They are turned
// into instants and text with zone-free integer arithmetic: nothing here reads the
// machine's time zone, so the same wire time gives the same text under any TZ. Dates
// are shown at the fixed UTC+8 reference offset, the zone in which the exchange clocks
// are read.
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace nuvela {

class APUtils {
public:
    using Date = std::chrono::system_clock::time_point;

    static constexpr int64_t kSecondsFrom1900To1970 = 2208988800;  // wire time - this = Unix time
    static constexpr int kReferenceZoneHours = 8;                   // UTC+8
    static constexpr const char* kDateTimePattern = "yyyy-MM-dd HH:mm:ss";

    // Text checks (the whole text must match).
    static bool doesMatchRegStringExp(const std::string& text);  // exactly one ASCII letter or digit
    static bool isIpAddress(const std::string& text);            // dotted quad of 0..255
    static bool isIntegerNumber(const std::string& text);        // ^-?\d+$
    static bool isFloatNumber(const std::string& text);          // ^(-?\d+)(\.\d+)?$
    static bool isDigitNumber(const std::string& text);          // integer or float
    // Without leading and trailing white space and line breaks (ASCII or Unicode); no text
    // stays no text. trimmed gives the part of the text it keeps.
    static std::optional<std::string> trim(const std::optional<std::string>& text);
    static std::string_view trimmed(std::string_view text);
    static bool isEmptyString(const std::optional<std::string>& text);  // none, or blank after trim
    static std::string getFilenameFromPath(const std::string& path);    // after the last "/"

    // Dates. Patterns use the letters y M d H m s (runs give the width: "yyyy", "MM", "HH");
    // any other character stands for itself. Text is read and written at UTC+8.
    static std::string currentDateTime();  // the server clock (ServerClock) as "yyyy-MM-dd HH:mm:ss"
    static std::string stringFromDate(Date date);
    static std::string stringFromDate(Date date, const std::string& dateFormatter);
    static std::optional<Date> dateFromString(const std::string& text);
    static std::optional<Date> dateFromString(const std::string& text, const std::string& dateFormatter);

    // Calendar comparisons of two wire times on the wire clock itself.
    static bool isInSameMinuteSine1900(double timeInterval1, double timeInterval2);
    static bool isInTheSameYearBewteenTimeInterval(double timeInterval1, double timeInterval2);
    static bool isInTheSameMonthBewteenTimeInterval(double timeInterval1, double timeInterval2);

    // Wire time to instant. kind 1: the wire clock is UTC+8; kind 2: the wire clock is the
    // product's exchange zone, `zoneHours` east of UTC (CodeTableV3::getTimeZoneByProductCode);
    // only kind 2 reads it. A wire time of 0, or any other kind, gives the server clock.
    static Date timeIntervalSince1900ToDate(int kind, double timeInterval, int zoneHours);
    // The same instant as text in the pattern; a wire time below 2208988800 (1970) gives "0".
    static std::string timeIntervalSince1900ToDateTimeString(int kind, double timeInterval, int zoneHours,
                                                             const std::string& formater);
    // The same wire day with a new time of day: t - (t mod 86400) + h*3600 + m*60 + s.
    static int64_t upateTimeSince1900ByHHMMSS(int64_t time, int hour, int minute, int second);

    // Hours east of UTC of an exchange zone name ("东8区" 8, "西5区" -5, ...); 8 otherwise.
    static int stringToTimezone(const std::optional<std::string>& zoneName);

    // Price text of an integer with `dot` implied decimals: (12345, 2) "123.45",
    // (-5, 2) "-0.05", (0, d) "0". Exact integer formatting over the full 64 bits.
    static std::string getDotString(int64_t value, int dot);
    // Longer than 6 characters: drop the last 3 and append "K" ("7654321" -> "7654K").
    static std::string shortStringWithString(const std::string& text);
    static std::string shortNumberWithNumber(int64_t value);     // <= 0 gives "0"
    static std::string shortNumberWithUInteger(uint32_t value);

    // Files. The wipe removes everything below the directory without following symbolic
    // links; it refuses "/", the home directory itself and a directory that is a link.
    static void removeAllFilesInDirectory(const std::string& directory);
    // Copies a readable regular file; false when the destination exists (never
    // overwritten) or the copy fails. The destination appears whole or not at all.
    static bool copyFileAtPath(const std::string& source, const std::string& destination);
    static bool copyFileAtURL(const std::string& sourceUrl, const std::string& destinationUrl);  // file:// URLs

    // Identity.
    static std::string getUUID();        // random, 36 characters
    static std::string getMacAddress();  // "%02X:%02X:%02X:%02X:%02X:%02X"
    // MD5 of the UTF-8 bytes up to the first NUL, 32 upper-case hex digits.
    static std::string convertMD5String(const std::string& text);

    // RC4-style obscuring of a UTF-8 text with a non-empty key, unit by unit over UTF-16:
    // only the low 8 bits of each unit change, so applying it twice gives the text back.
    // An empty key gives the text unchanged.
    static std::string encryptWithRC4(const std::string& text, const std::string& key);
    static std::u16string encryptWithRC4(const std::u16string& text, const std::u16string& key);
};

// printf-style line to standard error; a null format writes nothing.
void APLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Over the given values: numberMax({}) is INT64_MIN, numberMin({}) INT64_MAX,
// numberSum wraps, numberAvg truncates toward zero (0 for no values).
int64_t numberMax(std::initializer_list<int64_t> values);
int64_t numberMin(std::initializer_list<int64_t> values);
int64_t numberSum(std::initializer_list<int64_t> values);
int64_t numberAvg(std::initializer_list<int64_t> values);
int64_t numberAbs(int64_t value);

}  // namespace nuvela
