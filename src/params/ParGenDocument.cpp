#include "params/ParGenDocument.h"

#include "common/AtomicFile.h"
#include "common/Defaults.h"
#include "common/IntegerText.h"
#include "common/ProjectLock.h"
#include "common/Utf.h"
#include "params/ParGenElements.h"

#include <algorithm>
#include <string>

namespace velloran {
namespace {

template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
// clang 14 does not deduce an aggregate's template arguments from its initialiser without this
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

int indexIgnoringCase(ItemList items, std::string_view text) {
    const auto found =
        std::ranges::find_if(items, [&](std::string_view item) { return equalIgnoringCase(item, text); });
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

// A number outside the list chooses no item; text that is not a number keeps the default.
void applyItemIndex(ParGenRecord& record, const ItemIndexField& f, const std::string& text) {
    const auto number = parseInteger(text);
    if (!number)
        return;
    const bool inList = *number >= 0 && static_cast<std::size_t>(*number) < f.items(record).size();
    record.*f.field = inList ? static_cast<int>(*number) : -1;
}

void applyItemText(ParGenRecord& record, const ItemTextField& f, const std::string& text, LoadRule rule) {
    const int index = indexIgnoringCase(f.items(record), text);
    if (index >= 0 || rule != LoadRule::MatchOrKeep)
        record.*f.field = index;
}

void apply(ParGenRecord& record, const ParGenElement& element, pugi::xml_node root) {
    const auto text = childText(root, element.name);
    if (!text)
        return;
    std::visit(Overloaded{
                   [&](const TextField& f) { record.*f.field = *text; },
                   [&](const FlagField& f) { record.*f.field = *text == "1"; },
                   [&](const ItemTextField& f) { applyItemText(record, f, *text, element.load); },
                   [&](const ItemIndexField& f) { applyItemIndex(record, f, *text); },
                   [](const FixedText&) {},
               },
               element.field);
}

std::string elementText(const ParGenRecord& record, const ElementField& field) {
    return std::visit(
        Overloaded{
            [&](const TextField& f) { return record.*f.field; },
            [&](const FlagField& f) { return std::string(record.*f.field ? "1" : "0"); },
            [&](const ItemTextField& f) { return std::string(itemText(f.items(record), record.*f.field)); },
            [&](const ItemIndexField& f) { return std::to_string(record.*f.field); },
            [](const FixedText& f) { return std::string(f.text); },
        },
        field);
}

// The band's lists are rebuilt before the data rates are matched against them.
ParGenRecord parGenFromRoot(pugi::xml_node root) {
    ParGenRecord record;
    for (const auto& element : parGenElements()) {
        if (element.load == LoadRule::Direct || element.load == LoadRule::MatchOrKeep)
            apply(record, element, root);
    }
    Change_LoRaWAN_DataRate(record);
    for (const auto& element : parGenElements()) {
        if (element.load == LoadRule::AfterBandLists)
            apply(record, element, root);
    }
    return record;
}

} // namespace

ParGenLoad loadParGen(const std::filesystem::path& file) {
    ParGenLoad result;
    auto loaded = loadXmlFile(file);
    if (loaded.parseError)
        result.parseError = std::move(loaded.parseError);
    else if (loaded.document)
        result.record = parGenFromRoot(firstNode(*loaded.document));
    return result;
}

std::string parGenText(const ParGenRecord& record) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Par_Gen");
    document.append_child(pugi::node_comment).set_value(documentVersionComment().c_str());
    for (const auto& element : parGenElements())
        root.append_child(element.name).text().set(elementText(record, element.field).c_str());
    return xmlText(document);
}

Result<void> saveParGen(const ParGenRecord& record, const std::filesystem::path& file) {
    const auto lock = ProjectLock::take(file.parent_path());
    if (!lock)
        return lock.error();
    return writeFileAtomically(file, parGenText(record), {}, file.parent_path() / "LoRaWAN_Gateway.xml");
}

} // namespace velloran
