#include "params/RadioLists.h"

namespace velloran {

ItemList dataRateItems(std::string_view band) {
    if (band == Band_EU868)
        return EU868_DataRate_Items;
    if (band == Band_US915)
        return US915_DataRate_Items;
    return {};
}

ItemList rx2DatarateItems(std::string_view band) {
    if (band == Band_EU868)
        return EU868_RX2_Items;
    if (band == Band_US915)
        return US915_RX2_Items;
    if (band == Band_KR920 || band == Band_AS923)
        return BW125_RX2_Items;
    return {};
}

} // namespace velloran
