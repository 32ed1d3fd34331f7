#pragma once
// Turns a catalogue product into the definition its price path needs: the contract
// profile of its family (ContractSpecTable), its reference price in units, and how
// busy it is. Later-listed contracts of a family trade less than the first one.
#include "sim/ProductDefinition.h"
#include "sim/ReferencePrices.h"
#include "sim/SeededHash.h"
#include "foundation/catalogue/ProductCodeV3.h"

#include <optional>

namespace nuvela {

class ProductDefinitionFactory {
public:
    // `rank` counts the contracts of the same family listed before this one in its
    // market. None when the product has no trading session or no reference price.
    static std::optional<ProductDefinition> make(const ProductCodeV3& product, int rank, const ReferencePrices& prices,
                                                 const SeededHash& hash);
    static double activityOfRank(int rank);
};

}  // namespace nuvela
