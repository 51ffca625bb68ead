#include "params/ParGenRecord.h"

namespace velloran {
namespace {

int firstItemOf(ItemList items) {
    return items.empty() ? -1 : 0;
}

} // namespace

std::string_view itemText(ItemList items, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= items.size())
        return {};
    return items[static_cast<std::size_t>(index)];
}

std::string_view bandText(const ParGenRecord& record) {
    return itemText(LoRaWAN_RF_Band_Items, record.LoRaWAN_RF_Band);
}

bool isGatewayMode(const ParGenRecord& record) {
    return record.LoRaWAN_Mode != 1;
}

void Change_LoRaWAN_DataRate(ParGenRecord& record) {
    record.LoRaWAN_DataRate = firstItemOf(dataRateItems(bandText(record)));
    record.LoRaWAN_RX2_Datarate = firstItemOf(rx2DatarateItems(bandText(record)));
}

} // namespace velloran
