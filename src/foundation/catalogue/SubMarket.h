#pragma once
// A group of a market's products (a board, or the products of one exchange segment).
// Its list holds the market's own product objects.
#include "foundation/catalogue/ProductCodeV3.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nuvela {

class SubMarket;
using SubMarketPtr = std::shared_ptr<SubMarket>;

class SubMarket {
public:
    SubMarket() = default;

    int32_t ID() const { return id_; }
    void setID(int32_t id) { id_ = id; }
    const std::string& Name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    std::vector<ProductPtr>& array() { return array_; }
    const std::vector<ProductPtr>& array() const { return array_; }
    void setArray(std::vector<ProductPtr> array) { array_ = std::move(array); }
    int32_t marketIndexInArray() const { return marketIndexInArray_; }
    void setMarketIndexInArray(int32_t index) { marketIndexInArray_ = index; }

    std::string description() const;

    void encodeWithCoder(ArchiveEncoder& coder) const;
    static SubMarketPtr initWithCoder(const nlohmann::json& value, ArchiveDecoder& coder);

private:
    int32_t id_ = 0;
    std::string name_;
    std::vector<ProductPtr> array_;
    int32_t marketIndexInArray_ = 0;
};

}  // namespace nuvela
