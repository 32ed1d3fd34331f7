/*
 * Holds the look of the quote tables in memory and moves it to and from a JSON object in a keyed
 * archive. Saving runs encode and hands the result to KeyedArchive; loading reads the archive and
 * passes its object to decode, which checks the values through the helpers in the anonymous
 * namespace. The calls without a path use filePath. Both directions must agree on keys and value
 * formats, or a saved setting falls back to its default on the next load.
 */
#include "shell/kit/TableFontAndColor.h"

#include "foundation/catalogue/APData.h"
#include "platform/Files.h"
#include "platform/KeyedArchive.h"
#include "platform/Log.h"
#include "shell/kit/APFont.h"
#include "shell/kit/CocoaColor.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace nuvela {

namespace {

constexpr int kLargestFontSize = 512;

// HexArgb keeps the alpha channel, so opaque red is stored as "#ffff0000" and a translucent colour
// survives the round trip.
nlohmann::json encodeColor(const QColor& color) { return color.name(QColor::HexArgb).toStdString(); }

std::optional<QColor> decodeColor(const nlohmann::json& value) {
    if (!value.is_string()) return std::nullopt;
    const QColor color = QColor::fromString(QString::fromStdString(value.get<std::string>()));
    if (!color.isValid()) return std::nullopt;
    return color;
}

// QFont reports a pixel size of -1 when the size was set in points; the point size, cut to a whole
// number, is stored then, so 10.5 becomes 10.
nlohmann::json encodeFont(const QFont& font) {
    const int size = font.pixelSize() > 0 ? font.pixelSize() : static_cast<int>(font.pointSizeF());
    return {{"family", font.family().toStdString()}, {"pixelSize", size}, {"bold", font.bold()}};
}

// The size decides whether the font is accepted: without a whole number from 1 to 512 the entire
// font is refused. Family and bold are optional, and an unusable value there leaves what
// defaultFont gave.
std::optional<QFont> decodeFont(const nlohmann::json& value) {
    if (!value.is_object()) return std::nullopt;
    const auto size = value.find("pixelSize");
    if (size == value.end() || !size->is_number_integer()) return std::nullopt;
    const int pixels = size->get<int>();
    if (pixels < 1 || pixels > kLargestFontSize) return std::nullopt;
    QFont font = APFont::defaultFont(static_cast<float>(pixels));
    if (const auto family = value.find("family");
        family != value.end() && family->is_string() && !family->get<std::string>().empty())
        font.setFamily(QString::fromStdString(family->get<std::string>()));
    if (const auto bold = value.find("bold"); bold != value.end() && bold->is_boolean())
        font.setBold(bold->get<bool>());
    return font;
}

}  // namespace

// Created on the first call and never deleted, so references to it stay good until the process
// ends.
TableFontAndColor& TableFontAndColor::share() {
    static auto* instance = new TableFontAndColor;
    return *instance;
}

TableFontAndColor::TableFontAndColor()
    : mBackgroundColor(CocoaColor::blackColor()),
      mUpColor(CocoaColor::redColor()),
      mDownColor(CocoaColor::greenColor()),
      mEqualColor(CocoaColor::whiteColor()),
      mGeneralColor(CocoaColor::whiteColor()),
      mVolumeColor(CocoaColor::yellowColor()),
      mTableFont(APFont::defaultFont(kTableFontSize)) {}

std::string TableFontAndColor::filePath() { return APData::getInstance().nuvelaDir() + "/" + kFileName; }

void TableFontAndColor::load() { load(filePath()); }

bool TableFontAndColor::save() const { return save(filePath()); }

// The result refers to a member, so a later setter or load changes the colour seen through it.
const QColor& TableFontAndColor::priceColor(int64_t reference, int64_t price) const {
    if (price > reference) return mUpColor;
    if (price < reference) return mDownColor;
    return mEqualColor;
}

nlohmann::json TableFontAndColor::encode() const {
    nlohmann::json object = nlohmann::json::object();
    object[kBackgroudColorKey] = encodeColor(mBackgroundColor);
    object[kUpColorKey] = encodeColor(mUpColor);
    object[kDownColorKey] = encodeColor(mDownColor);
    object[kEqualColorKey] = encodeColor(mEqualColor);
    object[kGeneralColorKey] = encodeColor(mGeneralColor);
    object[kVolumeColorKey] = encodeColor(mVolumeColor);
    object[kTableFontKey] = encodeFont(mTableFont);
    return object;
}

// Starts from the defaults; each key that decodes replaces its default.
void TableFontAndColor::decode(const nlohmann::json& object, const std::string& path) {
    *this = TableFontAndColor();
    std::vector<std::string> unreadable;
    // An absent key and a value that does not decode are treated alike: the field keeps its
    // default and the key is noted for the log line.
    const auto color = [&](const char* key, QColor& field) {
        const auto it = object.find(key);
        const std::optional<QColor> value = it == object.end() ? std::nullopt : decodeColor(*it);
        if (value)
            field = *value;
        else
            unreadable.emplace_back(key);
    };
    color(kBackgroudColorKey, mBackgroundColor);
    color(kUpColorKey, mUpColor);
    color(kDownColorKey, mDownColor);
    color(kEqualColorKey, mEqualColor);
    color(kGeneralColorKey, mGeneralColor);
    color(kVolumeColorKey, mVolumeColor);
    const auto font = object.find(kTableFontKey);
    if (const std::optional<QFont> value = font == object.end() ? std::nullopt : decodeFont(*font))
        mTableFont = *value;
    else
        unreadable.emplace_back(kTableFontKey);
    if (unreadable.empty()) return;
    std::string keys;
    for (const std::string& key : unreadable) keys += (keys.empty() ? "" : ", ") + key;
    nlog("%s: %s missing or unreadable; defaults kept", path.c_str(), keys.c_str());
}

// The reset to defaults happens in decode, so the early returns leave the current fields as they
// were. A result of true does not mean that each key was readable.
bool TableFontAndColor::load(const std::string& path) {
    if (!fileExists(path)) return false;  // no file: the defaults, silently
    const std::optional<nlohmann::json> archive = KeyedArchive::read(path, kRootKey);
    if (!archive) return false;  // logged by the reader; the file stays as it is
    if (!archive->is_object()) {
        nlog("%s: not an archive of table colours; defaults kept", path.c_str());
        return false;
    }
    decode(*archive, path);
    return true;
}

bool TableFontAndColor::save(const std::string& path) const { return KeyedArchive::write(path, kRootKey, encode()); }

}  // namespace nuvela
