/*
 * Supplies a read-only table of made-up futures quotes. The constructor turns each quote into a
 * row of finished cells, text and colour together, and the Qt model methods then only look these
 * up. Colours are therefore fixed when the model is built, while the font is fetched at each
 * request.
 */
#include "QuoteSampleModel.h"

#include "shell/kit/ModelColor.h"
#include "shell/kit/TableFontAndColor.h"

#include <QFont>

#include <cstdint>

namespace nuvela::gallery {

namespace {

struct SampleQuote {
    const char* name;
    int64_t previousClose;
    int64_t last;
    int64_t volume;
    int64_t openInterest;
};

// Prices in yuan (no decimals), as the table would show them.
const SampleQuote kQuotes[] = {
    {"螺纹钢2405", 3712, 3745, 1284310, 1892044}, {"沪铜2404", 68920, 68510, 98212, 201334},
    {"铁矿石2405", 958, 958, 402118, 633920},     {"豆粕2405", 3310, 3287, 882450, 1544120},
    {"白糖2405", 6482, 6519, 301776, 612338},     {"沪深300指数2403", 3514, 3498, 64512, 151230},
    {"原油2404", 571, 578, 144902, 40218},        {"黄金2406", 481, 481, 210334, 192771}};

CurrentHQModel cell(const std::string& text, uint32_t color) {
    CurrentHQModel model;
    model.setStringValue(text);
    model.setColor(color);
    return model;
}

// A negative number brings its own minus sign and zero gets none: 33 gives "+33", -410 gives
// "-410", 0 gives "0".
std::string signedText(int64_t value) { return (value > 0 ? "+" : "") + std::to_string(value); }

// A change of 33 on 3712 gives "+0.89%", no change gives "0.00%". A base of 0 counts as 0 percent,
// which avoids the division.
std::string percentText(int64_t change, int64_t base) {
    const double percent = base == 0 ? 0.0 : 100.0 * static_cast<double>(change) / static_cast<double>(base);
    return QString::asprintf(change == 0 ? "%.2f%%" : "%+.2f%%", percent).toStdString();
}

}  // namespace

QuoteSampleModel::QuoteSampleModel(QObject* parent)
    : QAbstractTableModel(parent), mTitles{"名称", "最新", "涨跌", "涨幅", "成交量", "持仓量"} {
    const TableFontAndColor& colors = TableFontAndColor::share();
    const auto rgb = [](const QColor& color) { return ModelColor::fromQColor(color); };
    for (const SampleQuote& quote : kQuotes) {
        // One colour, from comparing the last price with the previous close, is shared by the
        // price, change and percent cells.
        const uint32_t price = rgb(colors.priceColor(quote.previousClose, quote.last));
        const int64_t change = quote.last - quote.previousClose;
        // Cells must follow the order and number of mTitles: columnCount() counts the titles, and
        // data() indexes the row by column without a range check.
        mCells.push_back({cell(quote.name, rgb(colors.generalColor())), cell(std::to_string(quote.last), price),
                          cell(signedText(change), price), cell(percentText(change, quote.previousClose), price),
                          cell(std::to_string(quote.volume), rgb(colors.volumeColor())),
                          cell(std::to_string(quote.openInterest), rgb(colors.volumeColor()))});
    }
}

int QuoteSampleModel::rowCount(const QModelIndex& parent) const {
    // A valid parent means a cell, and cells in a flat table have no children.
    return parent.isValid() ? 0 : static_cast<int>(mCells.size());
}

int QuoteSampleModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(mTitles.size());
}

QVariant QuoteSampleModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const CurrentHQModel& model =
        mCells[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column())];
    switch (role) {
        case Qt::DisplayRole: return ModelColor::textOf(model);
        case Qt::ForegroundRole: return ModelColor::colorOf(model);
        case Qt::FontRole: return TableFontAndColor::share().tableFont();
        case Qt::TextAlignmentRole:
            // The name column is aligned left and the numbers right, matching the header cells the
            // gallery sets.
            return static_cast<int>((index.column() == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        default: return {};
    }
}

QVariant QuoteSampleModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= mTitles.size()) return {};
    return mTitles[section];
}

}  // namespace nuvela::gallery
