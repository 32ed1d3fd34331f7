#pragma once
// The date texts sent to brokers (history and statement queries): year, month and day as
// eight digits, "20120503", taken in UTC+8 whatever the machine's zone.
#include <chrono>
#include <optional>
#include <string>

namespace nuvela {

std::optional<std::string> getDateFormat(const std::optional<std::chrono::system_clock::time_point>& date);

}  // namespace nuvela
