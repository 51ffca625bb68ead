#include "params/ParGenDocument.h"

#include "common/Defaults.h"
#include "common/IntegerText.h"
#include "common/ProjectLock.h"
#include "common/SingleFileSave.h"
#include "common/Utf.h"
#include "params/ParGenElements.h"
#include "text/MessageCatalogue.h"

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

std::string joined(ItemList items) {
    std::string text;
    for (std::string_view item : items)
        text += (text.empty() ? "\"" : ", \"") + std::string(item) + "\"";
    return text;
}

std::string joinedIndices(ItemList items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : ", ") + std::to_string(i) + " (" + std::string(items[i]) + ")";
    return text;
}

// Reads the elements into a record and lists every text the field's editor could not hold: an
// item text that is not exactly one of its list's (an empty one chooses none), an item index that is
// not one of the list's. Such a text takes the load's lenient reading, so the editor still opens.
class RecordReader {
public:
    explicit RecordReader(ParGenLoad& load) : load_(load) {}

    void apply(const ParGenElement& element, pugi::xml_node root) {
        const auto text = childText(root, element.name);
        if (!text)
            return;
        ParGenRecord& record = load_.record;
        std::visit(Overloaded{
                       [&](const TextField& f) { record.*f.field = *text; },
                       [&](const FlagField& f) { record.*f.field = *text == "1"; },
                       [&](const ItemTextField& f) { applyItemText(element, f.field, f.items, *text); },
                       [&](const ItemIndexField& f) { applyItemIndex(element, f, *text); },
                       [&](const HeldItemField& f) { applyItemText(element, f.field, f.items, *text); },
                   },
                   element.field);
    }

private:
    void applyItemText(const ParGenElement& element, int ParGenRecord::*field, ItemsOf itemsOf,
                       const std::string& text) {
        const ItemList items = itemsOf(load_.record);
        const int index = indexIgnoringCase(items, text);
        const bool keepsDefault =
            index < 0 && (element.load == LoadRule::MatchOrKeep || element.load == LoadRule::Lenient);
        if (!keepsDefault)
            load_.record.*field = index;
        const bool exact = text.empty() || (index >= 0 && items[static_cast<std::size_t>(index)] == text);
        if (!exact && element.load != LoadRule::Lenient)
            refuse(element, text, joined(items));
    }

    // A number outside the list chooses no item; text that is not a number keeps the default.
    void applyItemIndex(const ParGenElement& element, const ItemIndexField& f, const std::string& text) {
        const ItemList items = f.items(load_.record);
        const auto number = parseInteger(text);
        const bool inList = number && *number >= 0 && static_cast<std::size_t>(*number) < items.size();
        if (number)
            load_.record.*f.field = inList ? static_cast<int>(*number) : -1;
        if (!inList || text != std::to_string(*number))
            refuse(element, text, joinedIndices(items));
    }

    void refuse(const ParGenElement& element, const std::string& text, std::string accepted) {
        load_.refused.push_back(
            {msg::ElementNotInList, {std::string(element.name), text, std::move(accepted)}});
    }

    ParGenLoad& load_;
};

std::string elementText(const ParGenRecord& record, const ElementField& field) {
    return std::visit(
        Overloaded{
            [&](const TextField& f) { return record.*f.field; },
            [&](const FlagField& f) { return std::string(record.*f.field ? "1" : "0"); },
            [&](const ItemTextField& f) { return std::string(itemText(f.items(record), record.*f.field)); },
            [&](const ItemIndexField& f) { return std::to_string(record.*f.field); },
            [&](const HeldItemField& f) { return std::string(itemText(f.items(record), 0)); },
        },
        field);
}

bool loadedBeforeBandLists(LoadRule rule) {
    return rule != LoadRule::AfterBandLists && rule != LoadRule::NotRead;
}

// The band's lists are rebuilt before the data rates are matched against them.
void readRecord(pugi::xml_node root, ParGenLoad& load) {
    RecordReader reader(load);
    for (const auto& element : parGenElements()) {
        if (loadedBeforeBandLists(element.load))
            reader.apply(element, root);
    }
    Change_LoRaWAN_DataRate(load.record);
    for (const auto& element : parGenElements()) {
        if (element.load == LoadRule::AfterBandLists)
            reader.apply(element, root);
    }
}

} // namespace

ParGenLoad loadParGen(const std::filesystem::path& file) {
    ParGenLoad result;
    auto loaded = loadXmlFile(file);
    if (loaded.parseError)
        result.parseError = std::move(loaded.parseError);
    else if (loaded.document)
        readRecord(firstNode(*loaded.document), result);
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
