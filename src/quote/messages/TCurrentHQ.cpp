/*
 * Keeps the latest quote of one product and turns it into display cells. A full record arrives
 * through readStream and decode; single changes arrive through resetTCurrentHQByHQType, which
 * finds the target with fieldOf. Both write mData, and the cell functions read it through a
 * CellBuilder made for each call. The same numeric ids select a field to update and a column to
 * show, but the two switches differ in places, so a new id has to be considered in both.
 */
#include "quote/messages/TCurrentHQ.h"

#include "foundation/APUtils.h"
#include "foundation/catalogue/CodeTableV3.h"
#include "foundation/catalogue/ProductCodeV3.h"
#include "quote/messages/QuoteFieldId.h"
#include "quote/messages/WireRecordView.h"

namespace nuvela {

namespace {

// The last single field is a u32 at 63, so the levels start at 67. Each level is four u32 values,
// and ten levels end at 67 + 10 * 16 = 227, which is kWireSize.
constexpr std::size_t kFirstLevelOffset = 67;
constexpr std::size_t kLevelSize = 16;

}  // namespace

// The record is packed: after the single byte at 6 the wider fields sit at odd offsets, so each is
// read by its offset and not by laying a struct over the bytes.
_tCurrentHQ TCurrentHQ::decode(const uint8_t* bytes, std::size_t available) {
    const WireRecordView v(bytes, available);
    _tCurrentHQ d;
    d.CodeIndex = v.u16(0);
    d.UpdateTime = v.u32(2);
    d.XFlag = v.u8(6);
    d.Open_Price = v.u32(7);
    d.High_Price = v.u32(11);
    d.Low_Price = v.u32(15);
    d.Close_Price = v.u32(19);
    d.Last_Price = v.u32(23);
    d.Accept_Vol = v.u32(27);
    d.Accept_Money = v.u64(31);
    d.Hold_Vol = v.u32(39);
    d.Account_Price = v.u32(43);
    d.Fore_Close_Price = v.u32(47);
    d.Buy_Num = v.u32(51);
    d.Sell_Num = v.u32(55);
    // Two bytes on the wire, but the member is 64 bits wide, and a later push can store a larger
    // value in it.
    d.Current_Accept_Vol = v.u16(59);
    d.Current_Hold_Vol = v.u16(61);
    d.LastCloseHold = v.u32(63);
    // Levels count from 1, so entry 0 keeps its zeros. Level 1 is read at 67 and level 10 at 67 +
    // 16 * 9 = 211.
    for (int level = 1; level <= QuoteFieldId::kLevelCount; ++level) {
        const std::size_t at = kFirstLevelOffset + kLevelSize * static_cast<std::size_t>(level - 1);
        d.bspv[level] = {v.u32(at), v.u32(at + 4), v.u32(at + 8), v.u32(at + 12)};
    }
    return d;
}

// Replaces mData whole, so changes pushed before this record do not survive it.
void TCurrentHQ::readStream(Vesk3Reader& reader) {
    uint8_t bytes[kWireSize];
    mData = decode(bytes, WireRecordView::readFrom(reader, bytes, kWireSize));
}

// Maps an id to its slot in mData, or null when it names none. The pointer goes straight into this
// object, so a write through it changes the quote and it must not outlive the object.
int64_t* TCurrentHQ::fieldOf(int32_t hqType) {
    switch (hqType) {
        case QuoteFieldId::kClose: return &mData.Close_Price;
        case QuoteFieldId::kOpen: return &mData.Open_Price;
        case QuoteFieldId::kForeClose: return &mData.Fore_Close_Price;
        case QuoteFieldId::kHigh: return &mData.High_Price;
        case QuoteFieldId::kLow: return &mData.Low_Price;
        case QuoteFieldId::kLast: return &mData.Last_Price;
        case QuoteFieldId::kVolume: return &mData.Accept_Vol;
        case QuoteFieldId::kOpenInterest: return &mData.Hold_Vol;
        case QuoteFieldId::kTurnover: return &mData.Accept_Money;
        case QuoteFieldId::kSettlement: return &mData.Account_Price;
        case QuoteFieldId::kCurrentVolume: return &mData.Current_Accept_Vol;
        case QuoteFieldId::kCurrentOpenInterest: return &mData.Current_Hold_Vol;
        case QuoteFieldId::kBuyNum: return &mData.Buy_Num;
        case QuoteFieldId::kSellNum: return &mData.Sell_Num;
        case QuoteFieldId::kLastCloseHold: return &mData.LastCloseHold;
        default: break;
    }
    // Depth ids have no case above; they are split into a level and a part. Level 0 means the id
    // is no depth id, and returning here keeps entry 0 from being handed out.
    const int32_t level = QuoteFieldId::levelOf(hqType);
    if (level == 0) return nullptr;
    _tCurrentHqBSPV& entry = mData.bspv[level];
    switch (QuoteFieldId::levelPartOf(hqType)) {
        case QuoteFieldId::kBuyPrice: return &entry.buyPrice;
        case QuoteFieldId::kBuyVol: return &entry.buyVol;
        case QuoteFieldId::kSellPrice: return &entry.sellPrice;
        default: return &entry.sellVol;
    }
}

void TCurrentHQ::resetTCurrentHQByHQType(int32_t hqType, int64_t aValue, int32_t hour, int32_t minute,
                                         int32_t second) {
    // Every push carries its own clock: the update time always moves, whatever the id.
    mData.UpdateTime = APUtils::upateTimeSince1900ByHHMMSS(mData.UpdateTime, hour, minute, second);
    // Plain fields and depth levels share this one assignment because fieldOf has already resolved
    // the id. The value replaces the old one and is not added to it.
    if (int64_t* field = fieldOf(hqType)) *field = aValue;
}

}  // namespace nuvela

namespace nuvela {

namespace {

constexpr const char* kNoValue = "--";
constexpr const char* kTimePattern = "HH:mm:ss";
constexpr int kReferenceZoneKind = 1;  // the update time is read as UTC+8 wall-clock time

// Prices are shown from the low 32 bits of the field, as a signed number.
int64_t low32Signed(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

// Builds one cell: build calls choose, which picks text and tone by column id and passes depth
// columns on to level. It keeps a reference to the quote and a raw product pointer, so it must not
// outlive either.
class CellBuilder {
public:
    // Without a product, prices are formatted with 0 as the dot argument. The reference is
    // narrowed once here, so the tones compare against the same number that the previous-close
    // column shows.
    CellBuilder(const _tCurrentHQ& data, const ProductCodeV3* product)
        : d_(data), product_(product), dot_(product ? static_cast<int>(product->Dot()) : 0),
          reference_(low32Signed(data.Fore_Close_Price)) {}

    CurrentHQModel build(int32_t netId) const {
        CurrentHQModel cell = choose(netId);
        // Applies to every column and compares the whole text: an open interest of 500 against 500
        // at the last close gives "0" and is shown as "--", while a text such as "0.00" would
        // stay. The tone is left as chosen.
        if (cell.stringValue() == "0") cell.setStringValue(kNoValue);
        return cell;
    }

private:
    using Tone = CurrentHQModel::Tone;

    static CurrentHQModel cell(Tone tone, std::string text) {
        CurrentHQModel model;
        model.setTone(tone);
        model.setStringValue(std::move(text));
        return model;
    }
    CurrentHQModel price(int64_t value) const {
        return cell(CurrentHQModel::priceTone(reference_, value), APUtils::getDotString(low32Signed(value), dot_));
    }
    // The value is narrowed for the tone as well as for the text: a stored 4294967295 is compared
    // with the reference as -1.
    CurrentHQModel levelPrice(int64_t value) const {
        return cell(CurrentHQModel::priceTone(reference_, low32Signed(value)),
                    APUtils::getDotString(low32Signed(value), dot_));
    }
    static CurrentHQModel volume(std::string text) { return cell(Tone::Volume, std::move(text)); }
    // Takes the accessor as a member pointer so that name and both aliases share one null check.
    // Without a product the text is empty, which build does not turn into "--".
    CurrentHQModel productText(const std::string& (ProductCodeV3::*field)() const, Tone tone) const {
        return cell(tone, product_ ? (product_->*field)() : std::string());
    }
    CurrentHQModel level(int32_t netId) const;
    CurrentHQModel choose(int32_t netId) const;

    const _tCurrentHQ& d_;
    const ProductCodeV3* product_;
    int dot_;
    int64_t reference_;
};

// Expects an id for which levelOf is not 0, which choose checks first; otherwise entry 0 would be
// shown.
CurrentHQModel CellBuilder::level(int32_t netId) const {
    const _tCurrentHqBSPV& entry = d_.bspv[QuoteFieldId::levelOf(netId)];
    switch (QuoteFieldId::levelPartOf(netId)) {
        case QuoteFieldId::kBuyPrice: return levelPrice(entry.buyPrice);
        case QuoteFieldId::kSellPrice: return levelPrice(entry.sellPrice);
        case QuoteFieldId::kBuyVol: return volume(std::to_string(low32Signed(entry.buyVol)));
        default: return volume(std::to_string(low32Signed(entry.sellVol)));
    }
}

CurrentHQModel CellBuilder::choose(int32_t netId) const {
    switch (netId) {
        case QuoteFieldId::kName: return productText(&ProductCodeV3::Name, Tone::General);
        case QuoteFieldId::kUpdateTime:
            return volume(APUtils::timeIntervalSince1900ToDateTimeString(
                kReferenceZoneKind, static_cast<double>(d_.UpdateTime), APUtils::kReferenceZoneHours, kTimePattern));
        case QuoteFieldId::kClose: return price(d_.Close_Price);
        case QuoteFieldId::kOpen: return price(d_.Open_Price);
        case QuoteFieldId::kHigh: return price(d_.High_Price);
        case QuoteFieldId::kLow: return price(d_.Low_Price);
        case QuoteFieldId::kLast: return price(d_.Last_Price);
        case QuoteFieldId::kSettlement: return price(d_.Account_Price);
        // This is the reference itself, so there is nothing to compare it with and it takes the
        // general tone.
        case QuoteFieldId::kForeClose:
            return cell(Tone::General, APUtils::getDotString(reference_, dot_));
        case QuoteFieldId::kVolume: return volume(APUtils::shortNumberWithNumber(d_.Accept_Vol));
        case QuoteFieldId::kOpenInterest: return volume(APUtils::shortNumberWithNumber(d_.Hold_Vol));
        case QuoteFieldId::kTurnover: return volume(APUtils::shortNumberWithNumber(d_.Accept_Money));
        case QuoteFieldId::kCurrentVolume: return volume(std::to_string(d_.Current_Accept_Vol));
        // As a column, 40 is the day's change of open interest, not the pushed field.
        case QuoteFieldId::kCurrentOpenInterest: return volume(std::to_string(d_.Hold_Vol - d_.LastCloseHold));
        case QuoteFieldId::kBuyNum: return volume(std::to_string(d_.Buy_Num));
        case QuoteFieldId::kSellNum: return volume(std::to_string(d_.Sell_Num));
        case QuoteFieldId::kLastCloseHold: return volume(APUtils::shortNumberWithNumber(d_.LastCloseHold));
        case QuoteFieldId::kAlias: return productText(&ProductCodeV3::Alias, Tone::Volume);
        case QuoteFieldId::kAlias2: return productText(&ProductCodeV3::Alias2, Tone::Volume);
        default: break;
    }
    // Reached only by ids without a case of their own; what is no depth id either becomes an
    // unknown cell.
    if (QuoteFieldId::levelOf(netId) != 0) return level(netId);
    return cell(Tone::Unknown, kNoValue);
}

}  // namespace

CurrentHQModel TCurrentHQ::getCurrentHQModelWtihNetID(int32_t netId, const ProductCodeV3* product) const {
    return CellBuilder(mData, product).build(netId);
}

CurrentHQModel TCurrentHQ::getCurrentHQModelWtihNetID(int32_t netId, int32_t productType) const {
    // The local holds the product until the cell is built, since only the raw pointer is passed
    // on. If it is null, the other overload copes with that.
    const ProductPtr product = CodeTableV3::getInstance().getProductCodeV3ByTypedCodeIndex(
        productType, static_cast<int32_t>(mData.CodeIndex));
    return getCurrentHQModelWtihNetID(netId, product.get());
}

}  // namespace nuvela
