#pragma once
// Value -> text maps by field index, for the fields of a trade-return record. Indexes 0
// to 99 can hold a map; other indexes never format.
#include <map>
#include <string>
#include <vector>

namespace nuvela {

class TradeReturnDataFormater {
public:
    static constexpr int kMaxMaps = 100;

    // Adds empty maps up to the index, then stores the pair; an index outside 0..99 is ignored.
    void mapCellIndex(int index, const std::string& from, const std::string& to);
    // The text mapped for the cell in that index's map, else the cell itself.
    std::string formatCellIndex(int index, const std::string& cellData) const;

private:
    std::vector<std::map<std::string, std::string>> mMapperList;
};

}  // namespace nuvela
