/*
 * Joins the shown columns, the quotes in PriceTableRecords and the enlargements in PriceTableFlash
 * into what the view draws. Quotes and pushes change the records first, then dataChanged makes the
 * view come back through cell() and cellFont(), which work out text, colour and font afresh. Lists
 * and columns are replaced inside a model reset.
 */
#include "quotelist/PriceTableModel.h"

#include "quote/messages/QuoteFieldId.h"
#include "quote/messages/TCurrentHQ.h"
#include "shell/kit/APFont.h"
#include "shell/kit/CocoaColor.h"
#include "shell/kit/TableFontAndColor.h"

#include <QBrush>

#include <set>

namespace nuvela {

namespace {

constexpr const char* kNoValue = "--";

QColor colorOfTone(CurrentHQModel::Tone tone) {
    const TableFontAndColor& colors = TableFontAndColor::share();
    switch (tone) {
        case CurrentHQModel::Tone::General: return colors.generalColor();
        case CurrentHQModel::Tone::Volume: return colors.volumeColor();
        case CurrentHQModel::Tone::Up: return colors.upColor();
        case CurrentHQModel::Tone::Down: return colors.downColor();
        case CurrentHQModel::Tone::Equal: return colors.equalColor();
        case CurrentHQModel::Tone::Unknown: break;
    }
    // Reached by Unknown, which breaks out of the switch, and by a value outside the enum.
    return CocoaColor::yellowColor();
}

}  // namespace

// The flash timer is what runs this callback, not flash() or clear(), so redrawCells() never
// starts in the middle of a push or a reset.
PriceTableModel::PriceTableModel(QObject* parent)
    : QAbstractTableModel(parent), mFlash([this](const auto& cells) { redrawCells(cells); }, this) {}

void PriceTableModel::setRows(std::vector<ProductPtr> rows, int placeholders) {
    beginResetModel();
    // Enlargements are kept by row and column number; left in place, they would enlarge whatever
    // product or field takes over that position.
    mFlash.clear();
    mRecords.setRows(std::move(rows));
    mRecords.addPlaceholders(placeholders);
    endResetModel();
}

void PriceTableModel::setColumns(TableHeader::List columns) {
    beginResetModel();
    mFlash.clear();
    mColumns = std::move(columns);
    endResetModel();
}

bool PriceTableModel::isNameColumn(int column) const {
    return column >= 0 && column < columnCount() && mColumns[static_cast<std::size_t>(column)].netId() == QuoteFieldId::kName;
}

int PriceTableModel::columnOfField(int32_t hqType) const {
    for (std::size_t i = 0; i < mColumns.size(); ++i) {
        if (mColumns[i].netId() == hqType) return static_cast<int>(i);
    }
    return -1;
}

bool PriceTableModel::storeRecords(int32_t productType, const std::vector<TCurrentHQ>& quotes) {
    // Zero means no quote belonged to a listed product, so the view is not disturbed.
    if (mRecords.storeRecords(productType, quotes) == 0) return false;
    // One filed quote announces the whole grid. The size check keeps index() from being asked for
    // row or column -1 in an empty table.
    if (rowCount() > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    return true;
}

PriceTableModel::Cell PriceTableModel::cell(int row, int column) const {
    // The defaults also serve cells outside the grid, rows without a product and the "--" text:
    // empty text, general colour.
    Cell shown{{}, TableFontAndColor::share().generalColor()};
    const ProductPtr product = mRecords.productAt(row);
    if (!product || column < 0 || column >= columnCount()) return shown;
    const int32_t netId = mColumns[static_cast<std::size_t>(column)].netId();
    // Answered before the record is looked up, because the name comes from the product and must
    // show even when no quote has arrived.
    if (netId == QuoteFieldId::kName) {
        shown.text = QString::fromStdString(product->Name());
        return shown;
    }
    const auto record = mRecords.recordAt(row);
    if (!record) {
        shown.text = QString::fromLatin1(kNoValue);
        return shown;
    }
    const CurrentHQModel model = record->getCurrentHQModelWtihNetID(netId, product.get());
    shown.text = QString::fromStdString(model.stringValue());
    shown.color = colorOfTone(model.tone());
    return shown;
}

void PriceTableModel::applyPush(int32_t productType, const TQuoteZipHQV3& push) {
    const std::vector<PriceTableRecords::Change> changes = mRecords.applyPush(productType, push);
    // The records have already taken the push here; without columns there is just nothing to
    // redraw.
    if (changes.empty() || columnCount() == 0) return;
    // Only the cells whose text or colour the change moves are redrawn: a range would
    // make the table repaint everything it shows.
    std::set<std::pair<int, int>> dirty;
    const int timeColumn = columnOfField(QuoteFieldId::kUpdateTime);
    const int holdChangeColumn = columnOfField(QuoteFieldId::kCurrentOpenInterest);
    for (const auto& change : changes) {
        // A changed field that is not shown gives -1: it does not flash, but it can still make the
        // time and derived cells below dirty.
        const int column = columnOfField(change.hqType);
        if (column >= 0) {
            // The flash is entered before dataChanged goes out, so the repaint already finds the
            // large font.
            mFlash.flash(change.row, column);
            dirty.insert({change.row, column});
        }
        // The set keeps a cell from being announced twice: changes in columns 2 and 3 of row 4,
        // with the time in column 6, give (4,2), (4,3) and (4,6) once each.
        if (timeColumn >= 0) dirty.insert({change.row, timeColumn});
        if (change.hqType == QuoteFieldId::kForeClose) {
            // Every price of the row is coloured against the reference.
            for (int c = 0; c < columnCount(); ++c) dirty.insert({change.row, c});
        } else if ((change.hqType == QuoteFieldId::kOpenInterest || change.hqType == QuoteFieldId::kLastCloseHold) &&
                   holdChangeColumn >= 0) {
            dirty.insert({change.row, holdChangeColumn});  // the day's change of open interest
        }
    }
    for (const auto& [row, column] : dirty) {
        const QModelIndex at = index(row, column);
        emit dataChanged(at, at);
    }
}

void PriceTableModel::redrawCells(const std::vector<PriceTableFlash::Cell>& cells) {
    for (const auto& cell : cells) {
        if (cell.row >= rowCount() || cell.column >= columnCount()) continue;
        const QModelIndex at = index(cell.row, cell.column);
        // Only the font is announced, since the end of an enlargement changes neither text nor
        // colour.
        emit dataChanged(at, at, {Qt::FontRole});
    }
}

QString PriceTableModel::cellText(int row, int column) const { return cell(row, column).text; }
QColor PriceTableModel::cellColor(int row, int column) const { return cell(row, column).color; }

QFont PriceTableModel::cellFont(int row, int column) const {
    // The flash font has a fixed size; the user's table font returns as soon as the cell has left
    // mFlash.
    if (mFlash.isFlashing(row, column)) return APFont::defaultFont(kFlashFontSize);
    return TableFontAndColor::share().tableFont();
}

int PriceTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : mRecords.rowCount();
}

int PriceTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(mColumns.size());
}

QVariant PriceTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
        case Qt::DisplayRole: return cellText(index.row(), index.column());
        case Qt::ForegroundRole: return QBrush(cellColor(index.row(), index.column()));
        case Qt::FontRole: return cellFont(index.row(), index.column());
        case Qt::TextAlignmentRole:
            // Uses the same name test as PriceTableDelegate::paint(), so both ways of drawing
            // align a column alike.
            return QVariant::fromValue(Qt::AlignVCenter | (isNameColumn(index.column()) ? Qt::AlignLeft : Qt::AlignRight));
        default: return {};
    }
}

QVariant PriceTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section < 0 || section >= columnCount()) return {};
    return QString::fromStdString(mColumns[static_cast<std::size_t>(section)].title());
}

}  // namespace nuvela
