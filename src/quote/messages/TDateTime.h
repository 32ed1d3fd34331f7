#pragma once
// A date as a day count since 1899-12-30 00:00:00 UTC, fraction included (1970-01-01 is
// 25569.0). Wire form: the IEEE 754 double, 8 bytes little-endian.
#include "quote/messages/Vesk3Data.h"

#include <chrono>

namespace nuvela {

class TDateTime : public Vesk3Data {
public:
    using Date = std::chrono::system_clock::time_point;
    static constexpr std::size_t kWireSize = 8;

    TDateTime() = default;
    explicit TDateTime(double value) : mValue(value) {}

    double _value() const { return mValue; }
    void set_value(double value) { mValue = value; }

    void readStream(Vesk3Reader& reader) override;
    void writeStream(Vesk3Writer& writer) override;

    void setNSDate(Date date);
    Date getNSDate() const;
    // Seconds from 1899-12-30 to 1970-01-01, both UTC: 2209161600.
    static double _getAdjust();

private:
    double mValue = 0.0;
};

}  // namespace nuvela
