#pragma once

#include "params/ParGenRecord.h"

#include <span>
#include <string_view>
#include <variant>

namespace velloran {

// How each element of ParGen.xml maps to its record field, in the order the document is written.

using ItemsOf = ItemList (*)(const ParGenRecord&); // the field's list, which may depend on the band

struct TextField { // the text unchanged
    std::string ParGenRecord::*field;
};
struct FlagField { // "1" or "0"
    bool ParGenRecord::*field;
};
struct ItemTextField { // the chosen item's text; matched ignoring case on load
    int ParGenRecord::*field;
    ItemsOf items;
};
struct ItemIndexField { // the chosen item's index in decimal, "-1" for none
    int ParGenRecord::*field;
    ItemsOf items;
};
struct HeldItemField { // read like an item text, but always written as the list's first item
    int ParGenRecord::*field;
    ItemsOf items;
};
using ElementField = std::variant<TextField, FlagField, ItemTextField, ItemIndexField, HeldItemField>;

enum class LoadRule {
    Direct,         // applied on its own
    AfterBandLists, // a band list item: matched only after the band's lists are rebuilt
    NotRead,        // written, never read
    Lenient,        // an item text that matches no item keeps the default and is not refused
    MatchOrKeep,    // item text that matches no item keeps the default instead of choosing none
};

struct ParGenElement {
    const char* name;    // element name, case-sensitive
    const char* control; // the editor's control bound to the field
    ElementField field;
    LoadRule load = LoadRule::Direct;
};

// The 53 elements in document order.
std::span<const ParGenElement> parGenElements();

// The name of the element that holds `field`.
const char* elementName(std::string ParGenRecord::*field);
const char* elementName(int ParGenRecord::*field);

} // namespace velloran
