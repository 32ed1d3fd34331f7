#pragma once
// The colours and the font of the quote tables: a price above its reference in upColor,
// below in downColor, equal in equalColor; names and plain fields in generalColor, volume
// fields in volumeColor; the table font. One shared instance, loaded once at start from
// "tcolorfont.dat" in the data directory when that file exists.
//
// The file is a keyed archive whose object holds the seven keys below. A file that is
// missing, does not parse or is not such an archive leaves every default (one log line);
// a key that is missing or unreadable leaves that one default. The file is never
// rewritten by loading.
#include <QColor>
#include <QFont>

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>

namespace nuvela {

class TableFontAndColor {
public:
    static constexpr const char* kFileName = "tcolorfont.dat";
    static constexpr const char* kRootKey = "$top";
    static constexpr const char* kBackgroudColorKey = "kBackgroudColorKey";
    static constexpr const char* kUpColorKey = "kUpColorKey";
    static constexpr const char* kDownColorKey = "kDownColorKey";
    static constexpr const char* kEqualColorKey = "kEqualColorKey";
    static constexpr const char* kGeneralColorKey = "kGeneralColorKey";
    static constexpr const char* kVolumeColorKey = "kVolumeColorKey";
    static constexpr const char* kTableFontKey = "kTableFontKey";
    static constexpr int kTableFontSize = 15;

    static TableFontAndColor& share();
    TableFontAndColor();  // the defaults: black, red, green, white, white, yellow, 15-pixel system font

    // "tcolorfont.dat" in the data directory (APData nuvelaDir).
    static std::string filePath();
    void load();
    bool save() const;                   // atomically; false when the write failed (logged)
    bool load(const std::string& path);  // true when the file was read as an archive
    bool save(const std::string& path) const;

    // The colour of a price against its reference, compared as signed 64-bit numbers.
    const QColor& priceColor(int64_t reference, int64_t price) const;

    const QColor& backgroundColor() const { return mBackgroundColor; }
    void setBackgroundColor(const QColor& color) { mBackgroundColor = color; }
    const QColor& upColor() const { return mUpColor; }
    void setUpColor(const QColor& color) { mUpColor = color; }
    const QColor& downColor() const { return mDownColor; }
    void setDownColor(const QColor& color) { mDownColor = color; }
    const QColor& equalColor() const { return mEqualColor; }
    void setEqualColor(const QColor& color) { mEqualColor = color; }
    const QColor& generalColor() const { return mGeneralColor; }
    void setGeneralColor(const QColor& color) { mGeneralColor = color; }
    const QColor& volumeColor() const { return mVolumeColor; }
    void setVolumeColor(const QColor& color) { mVolumeColor = color; }
    const QFont& tableFont() const { return mTableFont; }
    void setTableFont(const QFont& font) { mTableFont = font; }

private:
    nlohmann::json encode() const;
    void decode(const nlohmann::json& object, const std::string& path);

    QColor mBackgroundColor;
    QColor mUpColor;
    QColor mDownColor;
    QColor mEqualColor;
    QColor mGeneralColor;
    QColor mVolumeColor;
    QFont mTableFont;
};

}  // namespace nuvela
