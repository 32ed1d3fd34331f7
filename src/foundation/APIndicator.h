#pragma once
// The indicator menu of the K-line page, read from the bundle's indicator XML (named by
// the strings-table key "klineIndicator"). One class in three roles: the singleton holds
// the groups in `array`, a group has a title (`mainName`) and entries in `mItems`, an
// entry has an index (the tag by which the chart selects it), a name and a key.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nuvela {

class APIndicator {
public:
    using List = std::vector<std::shared_ptr<APIndicator>>;

    static APIndicator& getInstance();

    APIndicator() = default;                                          // a group (or the menu)
    APIndicator(int32_t index, std::string name, std::string key);    // an entry

    // Reads the indicator XML into `array`, replacing what an earlier load read. A parse
    // error keeps the groups and entries read before it (logged).
    void load();

    // The first entry with that index, groups and entries in file order; none if absent.
    std::shared_ptr<APIndicator> getKLineIndicatorByIndex(int32_t index) const;

    const std::string& mainName() const { return mainName_; }
    void setMainName(std::string name) { mainName_ = std::move(name); }
    int32_t mIndex() const { return mIndex_; }
    const std::string& mName() const { return mName_; }
    const std::string& mKey() const { return mKey_; }
    List& mItems() { return mItems_; }
    const List& mItems() const { return mItems_; }
    List& array() { return array_; }
    const List& array() const { return array_; }

    std::string description() const;  // of an entry, for logs

private:
    std::string mainName_;
    int32_t mIndex_ = 0;
    std::string mName_;
    std::string mKey_;
    List mItems_;
    List array_;
};

}  // namespace nuvela
