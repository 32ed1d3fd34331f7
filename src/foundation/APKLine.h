#pragma once
// One K-line period the user can choose: the base history kind the server delivers
// (2 one-minute, 3 five-minute, 4 daily bars), how many base bars make one bar, the
// period code (11 to 25, also the toolbar tag of its button) and its texts.
#include <cstdint>
#include <string>

namespace nuvela {

class APKLine {
public:
    APKLine(int32_t hisKindType, int32_t timesBaseHisKindType, int32_t klinePeriodType,
            std::string klinePeriodTypeName, std::string klinePeriodTypeShortName,
            std::string klinePeriodTypeToolTip);

    int32_t hisKindType() const { return hisKindType_; }
    int32_t timesBaseHisKindType() const { return timesBaseHisKindType_; }
    int32_t klinePeriodType() const { return klinePeriodType_; }
    const std::string& klinePeriodTypeName() const { return klinePeriodTypeName_; }
    const std::string& klinePeriodTypeShortName() const { return klinePeriodTypeShortName_; }
    const std::string& klinePeriodTypeToolTip() const { return klinePeriodTypeToolTip_; }

private:
    int32_t hisKindType_;
    int32_t timesBaseHisKindType_;
    int32_t klinePeriodType_;
    std::string klinePeriodTypeName_;
    std::string klinePeriodTypeShortName_;
    std::string klinePeriodTypeToolTip_;
};

}  // namespace nuvela
