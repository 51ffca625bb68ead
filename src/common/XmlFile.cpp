#include "common/XmlFile.h"

#include "common/FileReading.h"
#include "common/SingleFileSave.h"
#include "text/MessageCatalogue.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>

namespace velloran {
namespace {

// As every reader of this system reads: comments are nodes, and an element holding only blanks keeps them.
constexpr unsigned ParseOptions = pugi::parse_default | pugi::parse_comments | pugi::parse_ws_pcdata_single;

void lineAndColumn(std::string_view bytes, std::ptrdiff_t offset, int& line, int& column) {
    line = 1;
    column = 1;
    const auto end =
        std::min<std::size_t>(static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0)), bytes.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (bytes[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

// ---- pugixml's memory, held to a budget while a document is read ----

// What a document may take while it is read, besides the file itself: a well-formed rules document
// takes about two and a half times its size as a tree, and a flood of tiny elements would take fifteen
// times its size; it stops at the budget instead, as out of memory.
constexpr std::size_t ReadBudgetPerByte = 3;
constexpr std::size_t ReadBudgetMargin = std::size_t{32} << 20;

// What pugixml holds on this thread, and the most it may hold.
thread_local std::size_t pugiHeld = 0;
thread_local std::size_t pugiLimit = SIZE_MAX;

// Each block carries its size before it, so that freeing it counts it back.
constexpr std::size_t BlockHeader = alignof(std::max_align_t);

void* countedAllocate(std::size_t size) {
    if (size > pugiLimit || pugiHeld > pugiLimit - size)
        return nullptr;
    auto* block = static_cast<char*>(std::malloc(size + BlockHeader));
    if (!block)
        return nullptr;
    std::memcpy(block, &size, sizeof size);
    pugiHeld += size;
    return block + BlockHeader;
}

void countedDeallocate(void* memory) {
    if (!memory)
        return;
    char* block = static_cast<char*>(memory) - BlockHeader;
    std::size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    // a document freed on another thread than the one that read it counts nothing back there
    pugiHeld -= std::min(size, pugiHeld);
    std::free(block);
}

// Before anything of pugixml is allocated: every block must be freed by the function that made it.
[[maybe_unused]] const bool CountedMemoryInstalled = [] {
    pugi::set_memory_management_functions(countedAllocate, countedDeallocate);
    return true;
}();

// While it lives, pugixml on this thread takes at most `budget` more than it holds already.
class PugiBudget {
public:
    explicit PugiBudget(std::size_t budget) : saved_(pugiLimit) {
        pugiLimit = budget > SIZE_MAX - pugiHeld ? SIZE_MAX : pugiHeld + budget;
    }
    ~PugiBudget() { pugiLimit = saved_; }
    PugiBudget(const PugiBudget&) = delete;
    PugiBudget& operator=(const PugiBudget&) = delete;

private:
    std::size_t saved_;
};

// Memory from pugixml's allocator, which a document takes over and frees itself.
class PugiBuffer {
public:
    PugiBuffer() = default;
    ~PugiBuffer() {
        if (data_)
            pugi::get_memory_deallocation_function()(data_);
    }
    PugiBuffer(const PugiBuffer&) = delete;
    PugiBuffer& operator=(const PugiBuffer&) = delete;

    char* allocate(std::size_t size) {
        data_ = static_cast<char*>(pugi::get_memory_allocation_function()(std::max<std::size_t>(size, 1)));
        return data_;
    }
    std::string_view view(std::size_t size) const { return {data_, size}; }
    void* release() { return std::exchange(data_, nullptr); }

private:
    char* data_ = nullptr;
};

// UTF-16 and UTF-32 documents hold zero bytes in every character; a byte-wide one holds none.
bool byteWideEncoding(std::string_view bytes) {
    if (bytes.starts_with("\xFE\xFF") || bytes.starts_with("\xFF\xFE"))
        return false;
    return bytes.size() < 2 || (bytes[0] != '\0' && bytes[1] != '\0');
}

// pugixml takes a zero byte for the end of the text and would report a confusing fault after it.
std::optional<Failure> zeroByteIn(const std::filesystem::path& path, std::string_view bytes) {
    const std::size_t at = byteWideEncoding(bytes) ? bytes.find('\0') : std::string_view::npos;
    if (at == std::string_view::npos)
        return std::nullopt;
    int line = 0;
    int column = 0;
    lineAndColumn(bytes, static_cast<std::ptrdiff_t>(at), line, column);
    return Failure::unreadable(msg::ZeroByteInDocument,
                               {path.string(), line, column, static_cast<std::int64_t>(at)},
                               FailurePlace::inFile(path.string(), line, column));
}

// The parse changed the bytes in place, so the place of the fault is counted on the file as it is.
Failure parseFailure(const std::filesystem::path& path, const pugi::xml_parse_result& result) {
    int line = 0;
    int column = 0;
    if (const auto bytes = readWholeFile(path))
        lineAndColumn(bytes.value(), result.offset, line, column);
    return notWellFormed(path, result.status, line, column);
}

} // namespace

Failure notWellFormed(const std::filesystem::path& path, pugi::xml_parse_status status, int line,
                      int column) {
    return Failure::unreadable(msg::XmlStatusFirst + static_cast<int>(status), {path.string(), line, column},
                               FailurePlace::inFile(path.string(), line, column));
}

LoadedXml loadXmlFile(const std::filesystem::path& path) {
    LoadedXml loaded;
    if (!somethingAt(path))
        return loaded;
    PugiBuffer buffer;
    std::optional<PugiBudget> budget;
    const auto read = readWholeFileInto(path, MaxDocumentBytes, [&](std::size_t size) {
        budget.emplace(size + ReadBudgetPerByte * size + ReadBudgetMargin);
        return buffer.allocate(size);
    });
    if (!read) {
        loaded.parseError = read.error();
        return loaded;
    }
    if (auto zero = zeroByteIn(path, buffer.view(read.value()))) {
        loaded.parseError = std::move(zero);
        return loaded;
    }
    // parsed in place: a large rules document is read several times quicker than through a copy
    auto document = std::make_unique<pugi::xml_document>();
    const auto result = document->load_buffer_inplace_own(buffer.release(), read.value(), ParseOptions);
    if (!result) {
        document.reset(); // before the file is read again for the place of the fault
        loaded.parseError = parseFailure(path, result);
        return loaded;
    }
    loaded.document = std::move(document);
    return loaded;
}

std::unique_ptr<pugi::xml_document> parseXmlText(std::string_view text) {
    auto document = std::make_unique<pugi::xml_document>();
    if (!document->load_buffer(text.data(), text.size(), ParseOptions))
        return nullptr;
    return document;
}

pugi::xml_node firstNode(const pugi::xml_document& document) {
    return document.first_child();
}

std::optional<std::string> childText(pugi::xml_node parent, const char* name) {
    const pugi::xml_node element = parent.child(name);
    if (!element)
        return std::nullopt;
    std::string text;
    for (pugi::xml_node child : element.children()) {
        if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata)
            return std::nullopt;
        text += child.value();
    }
    return text;
}

std::string xmlText(const pugi::xml_document& document) {
    std::ostringstream out;
    document.save(out, "\t", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

Result<void> saveXmlFile(const pugi::xml_document& document, const std::filesystem::path& path) {
    return writeFileAtomically(path, xmlText(document));
}

} // namespace velloran
