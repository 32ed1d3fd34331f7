/*
 * Lays out each record type as a fixed run of fields with no tag, length or separator, appending
 * to the caller's frame. Since a reader can only go by position, a field added, dropped, reordered
 * or resized shifts everything after it, in this record and in those that follow.
 */
#include "support/protocol/QuoteRecordEncoder.h"

#include "quote/messages/TAcceptDailyHQ.h"
#include "quote/messages/TAcceptMinHQ.h"
#include "quote/messages/TCurrentHQ.h"
#include "quote/messages/TKLine.h"
#include "quote/messages/TServersideNews.h"
#include "quote/messages/TSingleHQV3.h"

namespace nuvela {

void QuoteRecordEncoder::write(FrameBuilder& f, const _tCurrentHQ& q) {
    f.writeWord(q.CodeIndex).writeDWord(q.UpdateTime).writeByte(q.XFlag);
    f.writeDWord(q.Open_Price).writeDWord(q.High_Price).writeDWord(q.Low_Price).writeDWord(q.Close_Price);
    f.writeDWord(q.Last_Price).writeDWord(q.Accept_Vol).write4Word(q.Accept_Money).writeDWord(q.Hold_Vol);
    f.writeDWord(q.Account_Price).writeDWord(q.Fore_Close_Price).writeDWord(q.Buy_Num).writeDWord(q.Sell_Num);
    f.writeWord(q.Current_Accept_Vol).writeWord(q.Current_Hold_Vol).writeDWord(q.LastCloseHold);
    // Levels are taken from index 1 to 10, so bspv[0] is not sent. The fields before them take 67
    // bytes and each level 16, which gives 67 + 160 = 227.
    for (int level = 1; level <= 10; ++level) {
        const _tCurrentHqBSPV& l = q.bspv[level];
        f.writeDWord(l.buyPrice).writeDWord(l.buyVol).writeDWord(l.sellPrice).writeDWord(l.sellVol);
    }
}

void QuoteRecordEncoder::write(FrameBuilder& f, const _tKLine& k) {
    f.writeDWord(k.time).writeDWord(k.openPrice).writeDWord(k.highPrice).writeDWord(k.lowPrice);
    f.writeDWord(k.closePrice).writeDWord(k.holdVol).writeDWord(k.acceptVol).writeDWord(k.acceptMoney);
    f.writeDWord(k.avPrice).writeDWord(k.unused);
}

void QuoteRecordEncoder::write(FrameBuilder& f, const _tAcceptDailyHQ& d) {
    f.writeDWord(d.time).writeDWord(d.acceptVol).writeDWord(d.HoldVol).writeDWord(d.newPrice);
    // These three differences take 2 bytes each, unlike their neighbours: 16 + 6 + 8 makes the 30
    // bytes.
    f.writeWord(d.avPriceDif).writeWord(d.buyPriceDif).writeWord(d.sellPriceDif);
    f.writeDWord(d.buyVol).writeDWord(d.sellVol);
}

void QuoteRecordEncoder::write(FrameBuilder& f, const _tAcceptMinHQ& m) {
    f.writeDWord(m.time).writeDWord(m.acceptVol).writeDWord(m.holdVol).writeDWord(m.newPrice);
    f.writeWord(m.avPriceDif).writeWord(m.buyPriceDif).writeWord(m.sellPriceDif);
    f.writeDWord(m.activeVol);
}

void QuoteRecordEncoder::write(FrameBuilder& f, const TSingleHQV3& c) {
    f.writeWord(c._codeIndex()).writeByte(c._hqType()).writeDWord(c._value());
}

void QuoteRecordEncoder::write(FrameBuilder& f, const TServersideNews& n) {
    f.writeDWord(n._newsKind()).writeDWord(n._newsTime());
    // The title goes through the UTF-8 writer and the address through the plain one; both are
    // given fixed widths, so the record's size does not depend on its texts.
    f.writeUTF8String(n._title(), TServersideNews::kTitleWidth);
    f.writeString(n._url(), TServersideNews::kUrlWidth);
}

}  // namespace nuvela
