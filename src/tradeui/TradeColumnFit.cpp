/*
 * Sizes columns in two passes: each cell is decoded from UTF-8 and its characters' cached advances
 * are summed, then only the widest cell of each column is measured as a whole string. The larger
 * of the two figures, rounded up, is the column's width. The advance cache is built for one call
 * and one font, so a long table costs mostly lookups. The candidates for widest cell are views
 * into the caller's rows, not copies.
 */
#include "tradeui/TradeColumnFit.h"

#include <QFontMetricsF>
#include <QHash>
#include <QString>

#include <array>
#include <cmath>
#include <string_view>

namespace nuvela {

namespace {

// The advance of each character of a font, measured once.
class CharacterAdvances {
public:
    // -1 marks a slot not yet measured; 0 would not do, because a character may really have no
    // advance.
    explicit CharacterAdvances(const QFont& font) : mMetrics(font) { mAscii.fill(-1); }

    qreal of(char32_t code) {
        if (code < mAscii.size()) {
            qreal& known = mAscii[code];
            if (known < 0) known = measure(code);
            return known;
        }
        const auto found = mOthers.constFind(code);
        if (found != mOthers.constEnd()) return *found;
        const qreal advance = measure(code);
        mOthers.insert(code, advance);
        return advance;
    }

    qreal exact(std::string_view text) const {
        return mMetrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }

private:
    // fromUcs4 turns a code above U+FFFF into a surrogate pair, so such a character is measured as
    // one and not as two halves.
    qreal measure(char32_t code) const {
        const char32_t one[] = {code};
        return mMetrics.horizontalAdvance(QString::fromUcs4(one, 1));
    }

    QFontMetricsF mMetrics;
    std::array<qreal, 128> mAscii{};
    QHash<char32_t, qreal> mOthers;
};

// The next code point of UTF-8 text at `at` (a broken sequence reads as U+FFFD, one byte).
char32_t nextCodePoint(std::string_view text, std::size_t& at) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and the shifts
    // below would misjudge them.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // The high bits of the lead byte give the length: 0xE4 >> 4 is 0xE, so three bytes. A stray
    // continuation byte such as 0x80 matches nothing and gives 0.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + static_cast<std::size_t>(length) > text.size()) {
        ++at;
        return 0xFFFD;
    }
    // The mask drops the length bits. For E4 B8 AD it is 0x7F >> 3 = 0x0F, leaving 4; the two
    // following bytes add six bits each, giving 0x138 and then 0x4E2D.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80) {
            // Only the lead is skipped, so the byte that broke the sequence is read again as a
            // possible lead. Every path advances `at`, which is what ends the caller's loop.
            ++at;
            return 0xFFFD;
        }
        code = (code << 6) | (next & 0x3F);
    }
    at += static_cast<std::size_t>(length);
    return code;
}

}  // namespace

std::vector<int> TradeColumnFit::widestCells(const TradeReplyTable& rows, int columns, const QFont& font) {
    // A negative count becomes 0 here; cast directly it would turn into a huge size.
    const std::size_t count = columns > 0 ? static_cast<std::size_t>(columns) : 0;
    std::vector<qreal> widest(count, 0);
    std::vector<std::string_view> widestText(count);
    CharacterAdvances advances(font);
    for (const TradeReplyRow& row : rows) {
        std::size_t column = 0;
        for (std::string_view cell : row) {
            // Cells beyond the last column are ignored, and a short row leaves the later columns
            // as they were.
            if (column >= count) break;
            qreal width = 0;
            for (std::size_t at = 0; at < cell.size();) width += advances.of(nextCodePoint(cell, at));
            if (width > widest[column]) {
                widest[column] = width;
                widestText[column] = cell;
            }
            ++column;
        }
    }
    // The sum of the advances and the shaped text may differ by kerning: the larger stands.
    std::vector<int> widths(count, 0);
    // Rounding up keeps the last fraction of a pixel: 40.2 becomes 41. A column whose cells are
    // all empty stays at 0.
    for (std::size_t column = 0; column < count; ++column)
        widths[column] =
            static_cast<int>(std::ceil(std::max(widest[column], widestText[column].empty() ? 0 : advances.exact(widestText[column]))));
    return widths;
}

}  // namespace nuvela
