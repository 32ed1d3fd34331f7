#pragma once
// The shared application state: the data directory, the user's own product list, the
// selected product and quote, search and code-selection results, the saved login and the
// server's clock; and the archived files of the data directory that belong to it
// ("myself.dat", "userinfo.dat").
//
// Threads: every field but the clock is read and written on the GUI thread only. The
// clock (nowDateTime) lives in ServerClock, which the quote front sets from its worker
// threads.
//
// Files are written atomically at the moment the user changes them and read defensively:
// a damaged, truncated or foreign file leaves the defaults in memory, is logged once and
// stays on disk until the next change is saved.
#include "foundation/catalogue/ProductCodeV3.h"
#include "foundation/catalogue/UserInformation.h"

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace nuvela {

class APIndicator;
class ArchiveEncoder;
class TCurrentHQ;

class APData {
public:
    using Date = std::chrono::system_clock::time_point;

    static constexpr const char* kDataDirectorySuffix = "/Documents/vadedizad";
    static constexpr const char* kMyselfFile = "myself.dat";
    static constexpr const char* kMyselfKey = "myslefCodeKey";
    static constexpr const char* kUserInfoFile = "userinfo.dat";
    static constexpr const char* kUserInfoKey = "kUserInfoKey";
    static constexpr const char* kObscuringKey = "Veradinthol";

    static APData& getInstance();
    APData() = default;  // every field empty, a new empty user record
    APData(const APData&) = delete;
    APData& operator=(const APData&) = delete;

    // ---- Data directory
    enum class DataDirectory {
        Existing,  // "$HOME/Documents/vadedizad" was there
        Created,   // it has just been created
        Home,      // it could not be created: the home directory stands in
    };
    // nuvelaDir := the home directory followed by "/Documents/vadedizad", created when
    // missing; the home directory itself when that fails.
    DataDirectory prepareDataDirectory();
    const std::string& nuvelaDir() const { return nuvelaDir_; }
    void setNuvelaDir(std::string directory) { nuvelaDir_ = std::move(directory); }

    // ---- Selection and shared state
    std::vector<ProductPtr>& arrayMyself() { return arrayMyself_; }
    void setArrayMyself(std::vector<ProductPtr> list) { arrayMyself_ = std::move(list); }
    const ProductPtr& currentSelectProductCode() const { return currentSelectProductCode_; }
    void setCurrentSelectProductCode(ProductPtr product) { currentSelectProductCode_ = std::move(product); }
    const std::shared_ptr<APIndicator>& currentSelectIndicator() const { return currentSelectIndicator_; }
    void setCurrentSelectIndicator(std::shared_ptr<APIndicator> indicator) {
        currentSelectIndicator_ = std::move(indicator);
    }
    const std::shared_ptr<TCurrentHQ>& tableCurrentHQ() const { return tableCurrentHQ_; }
    void setTableCurrentHQ(std::shared_ptr<TCurrentHQ> quote) { tableCurrentHQ_ = std::move(quote); }
    // The reference price of the up and down colours, in the product's implied decimals.
    int64_t Fore_Close_Price() const { return foreClosePrice_; }
    void setFore_Close_Price(int64_t price) { foreClosePrice_ = price; }
    std::vector<ProductPtr>& codeSelectArray() { return codeSelectArray_; }
    void setCodeSelectArray(std::vector<ProductPtr> list) { codeSelectArray_ = std::move(list); }
    const ProductPtr& searchProductCode() const { return searchProductCode_; }
    void setSearchProductCode(ProductPtr product) { searchProductCode_ = std::move(product); }
    const std::string& searchCode() const { return searchCode_; }
    void setSearchCode(std::string code) { searchCode_ = std::move(code); }
    int32_t modifyHqSiteIndex() const { return modifyHqSiteIndex_; }
    void setModifyHqSiteIndex(int32_t index) { modifyHqSiteIndex_ = index; }
    bool bChoiceSite() const { return bChoiceSite_; }
    void setBChoiceSite(bool choice) { bChoiceSite_ = choice; }
    int32_t klineType() const { return klineType_; }
    void setKlineType(int32_t type) { klineType_ = type; }
    int32_t klinePeriodType() const { return klinePeriodType_; }
    void setKlinePeriodType(int32_t type) { klinePeriodType_ = type; }
    // The server's clock (ServerClock): the machine's time until a time-sync answer.
    static Date nowDateTime();
    static void setNowDateTime(Date date);
    UserInformation& userInfo() { return userInfo_; }
    const UserInformation& userInfo() const { return userInfo_; }
    void setUserInfo(UserInformation info) { userInfo_ = std::move(info); }

    // ---- Archived files
    // Encodes one object under the root key and writes the file atomically; false when
    // the write failed (logged), the state in memory is unchanged either way.
    static bool keyedArchiverObject(const std::string& path, const std::string& key,
                                    const std::function<void(ArchiveEncoder&)>& encodeObject, mode_t mode = 0644);
    // The object under the root key; none (logged) when the file is missing, does not
    // parse or has another root key.
    static std::optional<nlohmann::json> keyedUnarchiverObject(const std::string& path, const std::string& key);

    // The own list from "myself.dat" when the file exists and decodes; otherwise the list
    // is left as it is.
    void loadMyselfCodeFile();
    void saveMyselfCodeFile();
    // The login from "userinfo.dat" (name and password stored obscured); otherwise the
    // record is left as it is.
    void loadUserInfo();
    // Writes an obscured copy of the login record (mode 0600); the record in memory keeps
    // the plain name and password.
    void saveUserInfo();

private:
    std::string pathOf(const char* fileName) const;

    std::string nuvelaDir_;
    std::vector<ProductPtr> arrayMyself_;
    ProductPtr currentSelectProductCode_;
    std::shared_ptr<APIndicator> currentSelectIndicator_;
    std::shared_ptr<TCurrentHQ> tableCurrentHQ_;
    int64_t foreClosePrice_ = 0;
    std::vector<ProductPtr> codeSelectArray_;
    ProductPtr searchProductCode_;
    std::string searchCode_;
    int32_t modifyHqSiteIndex_ = 0;
    bool bChoiceSite_ = false;
    int32_t klineType_ = 0;
    int32_t klinePeriodType_ = 0;
    UserInformation userInfo_;
};

}  // namespace nuvela
