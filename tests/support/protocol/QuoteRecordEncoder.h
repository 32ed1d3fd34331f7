#pragma once
// Writes the wire records of the quote protocol into a frame, field by field in wire
// order: the server side of the records the client parses. Values are written from their
// low bits (u32 fields take the low 32 bits, i16 fields the low 16).
#include "support/FrameBuilder.h"

namespace nuvela {

struct _tAcceptDailyHQ;
struct _tAcceptMinHQ;
struct _tCurrentHQ;
struct _tKLine;
class TServersideNews;
class TSingleHQV3;

class QuoteRecordEncoder {
public:
    static void write(FrameBuilder& frame, const _tCurrentHQ& quote);      // 227 bytes
    static void write(FrameBuilder& frame, const _tKLine& bar);            // 40 bytes
    static void write(FrameBuilder& frame, const _tAcceptDailyHQ& deal);   // 30 bytes
    static void write(FrameBuilder& frame, const _tAcceptMinHQ& minute);   // 26 bytes
    static void write(FrameBuilder& frame, const TSingleHQV3& change);     // 7 bytes
    static void write(FrameBuilder& frame, const TServersideNews& news);   // 550 bytes
};

}  // namespace nuvela
