#include "lorawan/GatewayDocument.h"

#include "common/Defaults.h"
#include "common/ProjectLock.h"
#include "common/SingleFileSave.h"
#include "common/Utf.h"
#include "common/XmlFile.h"
#include "lorawan/GatewayElements.h"
#include "params/ParGenDocument.h"
#include "text/MessageCatalogue.h"

#include <pugixml.hpp>

#include <memory>

namespace velloran {
namespace {

// Element children only: comments between devices or rules take no position.
std::vector<pugi::xml_node> elementChildren(pugi::xml_node parent) {
    std::vector<pugi::xml_node> children;
    for (pugi::xml_node child : parent.children()) {
        if (child.type() == pugi::node_element)
            children.push_back(child);
    }
    return children;
}

// The attribute that fails the load when missing; nullptr when every one is there.
template <class Record, std::size_t N>
const char* readAttributes(pugi::xml_node element, const std::array<Attribute<Record>, N>& table,
                           Record& record) {
    pugi::xml_attribute hint; // attributes are usually in table order: each search starts after the last
    for (const auto& attribute : table) {
        const pugi::xml_attribute found = element.attribute(attribute.name, hint);
        if (!found && attribute.ifAbsent == IfAbsent::FailsLoad)
            return attribute.name;
        const std::string_view text = found.value();
        if (const auto* flag = std::get_if<bool Record::*>(&attribute.field))
            record.*(*flag) = found && readFlag(text, attribute.reading);
        else
            record.*std::get<std::string Record::*>(attribute.field) = text;
    }
    return nullptr;
}

struct RuleList {
    const char* element;
    const char* direction; // as the messages name it
    const std::array<Attribute<TRuleLoRa>, 10>& attributes;
    std::vector<TRuleLoRa> TDeviceLoRa::*rules;
};

const RuleList Uplinks{gatewayxml::Uplinks, UplinkDirection, UplinkAttributes, &TDeviceLoRa::UpLinkRules};
const RuleList Downlinks{gatewayxml::Downlinks, DownlinkDirection, DownlinkAttributes,
                         &TDeviceLoRa::DownLinkRules};

class DocumentReader {
public:
    explicit DocumentReader(GatewayLoad& load) : load_(load) {}

    void readDevices(pugi::xml_node list, DeviceList& devices, bool modeMaster) {
        const auto elements = elementChildren(list);
        const std::size_t capacity = modeMaster ? MaxDevices : 1;
        if (modeMaster && elements.size() > capacity)
            load_.cut.push_back({msg::TooManyDevices, {std::int64_t(elements.size()), MaxDevices}});
        for (std::size_t i = 0; i < elements.size() && i < capacity && !load_.stopped; ++i)
            readDevice(elements[i], static_cast<int>(i) + 1, devices[static_cast<int>(i)]);
    }

private:
    void readDevice(pugi::xml_node element, int deviceNumber, TDeviceLoRa& device) {
        if (const char* missing = readAttributes(element, DeviceAttributes, device)) {
            load_.stopped = Failure::unreadable(msg::DeviceAttributeMissing, {deviceNumber, missing},
                                                FailurePlace::ofDevice(deviceNumber, missing));
            return;
        }
        const pugi::xml_node rules = element.child(gatewayxml::Rules);
        if (!rules) {
            load_.stopped = Failure::unreadable(msg::DeviceElementMissing, {deviceNumber, gatewayxml::Rules},
                                                FailurePlace::ofDevice(deviceNumber));
            return;
        }
        for (const RuleList* list : {&Uplinks, &Downlinks}) {
            if (!load_.stopped)
                readRules(rules, *list, deviceNumber, device.*list->rules);
        }
    }

    void readRules(pugi::xml_node rules, const RuleList& list, int deviceNumber,
                   std::vector<TRuleLoRa>& into) {
        const pugi::xml_node parent = rules.child(list.element);
        if (!parent) {
            load_.stopped = Failure::unreadable(msg::DeviceElementMissing, {deviceNumber, list.element},
                                                FailurePlace::ofDevice(deviceNumber));
            return;
        }
        const auto elements = elementChildren(parent);
        if (elements.size() > MaxRulesPerList) {
            load_.cut.push_back(
                {msg::TooManyRules,
                 {deviceNumber, std::int64_t(elements.size()), list.direction, MaxRulesPerList}});
        }
        for (std::size_t k = 0; k < elements.size() && k < MaxRulesPerList; ++k) {
            TRuleLoRa& rule = into.emplace_back();
            if (const char* missing = readAttributes(elements[k], list.attributes, rule)) {
                const std::int64_t ruleNumber = std::int64_t(k) + 1;
                load_.stopped = Failure::unreadable(
                    msg::RuleAttributeMissing, {deviceNumber, list.direction, ruleNumber, missing},
                    FailurePlace::ofRule(deviceNumber, list.direction, ruleNumber, missing));
                into.pop_back();
                return;
            }
        }
    }

    GatewayLoad& load_;
};

template <class Record, std::size_t N>
void writeAttributes(pugi::xml_node element, const std::array<Attribute<Record>, N>& table,
                     const Record& record) {
    for (const auto& attribute : table) {
        pugi::xml_attribute written = element.append_attribute(attribute.name);
        if (const auto* flag = std::get_if<bool Record::*>(&attribute.field))
            written.set_value(record.*(*flag) ? "Y" : "N");
        else
            written.set_value((record.*std::get<std::string Record::*>(attribute.field)).c_str());
    }
}

void writeRules(pugi::xml_node rules, const RuleList& list, const TDeviceLoRa& device) {
    pugi::xml_node parent = rules.append_child(list.element);
    for (const TRuleLoRa& rule : device.*list.rules)
        writeAttributes(parent.append_child(gatewayxml::Rule), list.attributes, rule);
}

// One device element with its rules, alone in a document.
std::unique_ptr<pugi::xml_document> deviceTree(const TDeviceLoRa& device) {
    auto document = std::make_unique<pugi::xml_document>();
    pugi::xml_node element = document->append_child(gatewayxml::Device);
    writeAttributes(element, DeviceAttributes, device);
    pugi::xml_node rules = element.append_child(gatewayxml::Rules);
    writeRules(rules, Uplinks, device);
    writeRules(rules, Downlinks, device);
    return document;
}

class AppendingWriter final : public pugi::xml_writer {
public:
    explicit AppendingWriter(std::string& text) : text_(text) {}
    void write(const void* data, std::size_t size) override {
        text_.append(static_cast<const char*>(data), size);
    }

private:
    std::string& text_;
};

} // namespace

std::vector<Failure> GatewayLoad::reports() const {
    std::vector<Failure> all;
    if (parseError)
        all.push_back(*parseError);
    all.insert(all.end(), cut.begin(), cut.end());
    if (stopped)
        all.push_back(*stopped);
    return all;
}

bool Is_a_Master(const std::filesystem::path& parGenFile) {
    return isGatewayMode(loadParGen(parGenFile).record);
}

Rx2List rx2ListFor(const std::filesystem::path& parGenFile) {
    return rx2ListForBand(bandText(loadParGen(parGenFile).record));
}

GatewayLoad loadGatewayDocument(DeviceList& devices, const pugi::xml_document* document, bool modeMaster) {
    GatewayLoad load;
    if (document) {
        load.found = true;
        const pugi::xml_node list = document->child(gatewayxml::Root).child(gatewayxml::DevicesList);
        if (list)
            DocumentReader(load).readDevices(list, devices, modeMaster);
        else
            load.stopped = Failure::unreadable(msg::ElementMissing, {gatewayxml::DevicesList});
    }
    // a container without a Device EUI would not be saved, and its rules with it
    if (!modeMaster && trimmed(devices[0].DeviceEUI).empty())
        devices[0].DeviceEUI = EndNodePlaceholderEUI;
    return load;
}

GatewayLoad Load_Configuration(DeviceList& devices, const std::filesystem::path& file, bool modeMaster) {
    auto loaded = loadXmlFile(file);
    if (loaded.parseError) {
        GatewayLoad load;
        load.parseError = std::move(loaded.parseError);
        return load;
    }
    return loadGatewayDocument(devices, loaded.document.get(), modeMaster);
}

int savedDeviceCount(const DeviceList& devices) {
    int count = 0;
    while (count < DeviceList::size() && !trimmed(devices[count].DeviceEUI).empty())
        ++count;
    return count;
}

// The envelope is written as text and each device printed at its depth as it is built, so that a large
// project never stands in memory as a whole tree next to its text.
std::string gatewayDocumentText(const DeviceList& devices) {
    const std::string root = gatewayxml::Root;
    const std::string list = gatewayxml::DevicesList;
    const int count = savedDeviceCount(devices);
    std::string text = "<" + root + ">\n";
    if (count == 0) {
        text += "\t<" + list + " />\n";
    } else {
        text += "\t<" + list + ">\n";
        AppendingWriter writer(text);
        for (int i = 0; i < count; ++i) {
            const auto tree = deviceTree(devices[i]);
            tree->first_child().print(writer, "\t", pugi::format_indent, pugi::encoding_utf8, 2);
        }
        text += "\t</" + list + ">\n";
    }
    return text + "</" + root + ">\n<!--" + documentVersionComment() + "-->\n";
}

Result<void> Save_Configuration(const DeviceList& devices, const std::filesystem::path& file) {
    const auto lock = ProjectLock::take(file.parent_path());
    if (!lock)
        return lock.error();
    // the keys it holds are no more open than the project's other document
    return writeFileAtomically(file, gatewayDocumentText(devices), {}, file.parent_path() / "ParGen.xml");
}

} // namespace velloran
