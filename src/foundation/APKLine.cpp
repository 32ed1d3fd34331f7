/*
 * Keeps the values of one K-line period exactly as given: the constructor checks no ranges, and
 * the three texts are taken by value and moved in to spare a second copy.
 */
#include "foundation/APKLine.h"

namespace nuvela {

APKLine::APKLine(int32_t hisKindType, int32_t timesBaseHisKindType, int32_t klinePeriodType,
                 std::string klinePeriodTypeName, std::string klinePeriodTypeShortName,
                 std::string klinePeriodTypeToolTip)
    : hisKindType_(hisKindType),
      timesBaseHisKindType_(timesBaseHisKindType),
      klinePeriodType_(klinePeriodType),
      klinePeriodTypeName_(std::move(klinePeriodTypeName)),
      klinePeriodTypeShortName_(std::move(klinePeriodTypeShortName)),
      klinePeriodTypeToolTip_(std::move(klinePeriodTypeToolTip)) {}

}  // namespace nuvela
