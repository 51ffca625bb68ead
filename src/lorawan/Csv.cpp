#include "lorawan/Csv.h"

#include "common/Limits.h"
#include "common/Utf.h"
#include "text/MessageCatalogue.h"

#include <algorithm>
#include <memory>

namespace velloran {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Length of the UTF-8 sequence a lead byte starts, 0 for a byte that cannot start one.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

bool isUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const int length = sequenceLength(static_cast<unsigned char>(text[i]));
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size())
            return false;
        for (int k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80)
                return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

// The text as UTF-8: as it is where it already is, else converted into `converted`.
std::string_view utf8Text(std::string_view text, std::string& converted) {
    if (text.starts_with(ByteOrderMark))
        return text.substr(ByteOrderMark.size());
    if (isUtf8(text))
        return text;
    converted = windows1252ToUtf8(text);
    return converted;
}

// The separator the header line uses most, outside quotes.
char separatorOf(std::string_view text) {
    int semicolons = 0;
    int commas = 0;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '\n' || c == '\r'))
            break;
        else if (!quoted && c == ';')
            ++semicolons;
        else if (!quoted && c == ',')
            ++commas;
    }
    return commas > semicolons ? ',' : ';';
}

// A spreadsheet runs a cell that begins with one of these as a formula.
constexpr std::string_view FormulaStarts = "=+-@\t\r";
constexpr char FormulaGuard = '\'';

// Whether the field begins, after any guards, as a formula would: such a field is written with one
// more guard and read with one less, so that every field comes back byte for byte.
bool looksLikeFormula(std::string_view field) {
    const std::size_t start = field.find_first_not_of(FormulaGuard);
    return start != std::string_view::npos && FormulaStarts.find(field[start]) != std::string_view::npos;
}

std::string_view withoutFormulaGuard(std::string_view field) {
    if (!field.empty() && field.front() == FormulaGuard && looksLikeFormula(field))
        field.remove_prefix(1);
    return field;
}

bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}

// No list of a project has more rows than the rule lists of the most devices, each list full.
constexpr std::size_t MaxCsvRecords = static_cast<std::size_t>(MaxDevices) * 2 * MaxRulesPerList;

// Reads the text into a table, one field at a time. The fields of all records go one after the other
// into the table's storage, each ended by a zero byte (which no field holds); a record names its
// stretch of it. Memory stays within a small multiple of the text, whatever it holds.
class Parser {
public:
    Parser(std::string_view text, std::string_view source, CsvTable& table)
        : text_(text), source_(source), table_(table), storage_(std::make_shared<std::string>()) {
        table_.separator = separatorOf(text);
        separator_ = table_.separator;
        storage_->reserve(text.size() + 1);
        table_.storage = storage_;
    }

    Result<void> read() {
        while (true) {
            CsvRecord record{line_, storage_->size(), 0, storage_.get()};
            std::size_t used = 0; // fields up to the last that is not empty
            for (std::size_t column = 1;; ++column) {
                const auto field = nextField(column);
                if (!field)
                    return field.error();
                if (!field.value())
                    used = column;
                if (atEnd() || isLineEnd(text_[pos_]))
                    break;
                ++pos_; // the separator
            }
            record.end = storage_->size();
            if (auto kept = keep(record, used); !kept)
                return kept;
            skipLineEnd();
            if (atEnd())
                return {};
        }
    }

private:
    bool atEnd() const { return pos_ >= text_.size(); }
    bool quotedNext() const { return !atEnd() && text_[pos_] == '"'; }

    // Appends the next field to the storage; true when it is empty.
    Result<bool> nextField(std::size_t column) {
        const int fieldLine = line_;
        auto field = quotedNext() ? quotedField(column) : unquotedField();
        if (!field)
            return field.error();
        const std::string_view text = field.value();
        if (const std::size_t zero = text.find('\0'); zero != std::string_view::npos) {
            const int line = fieldLine + countLineBreaks(text.substr(0, zero));
            return notWellFormed(msg::CsvZeroByte,
                                 {std::string(source_), line, static_cast<std::int64_t>(column)}, line,
                                 column);
        }
        storage_->append(withoutFormulaGuard(text));
        storage_->push_back('\0');
        return text.empty();
    }

    // Records whose fields are all empty are dropped; the first other one is the header.
    Result<void> keep(const CsvRecord& record, std::size_t used) {
        if (used == 0) {
            storage_->resize(record.begin);
            return {};
        }
        if (table_.header.storage == nullptr) {
            table_.header = record;
            headerFields_ = record.fieldCount();
            return {};
        }
        if (used > headerFields_)
            return notWellFormed(msg::CsvTooManyFields,
                                 {std::string(source_), record.line, static_cast<std::int64_t>(used),
                                  static_cast<std::int64_t>(headerFields_)},
                                 record.line, used);
        if (table_.records.size() == MaxCsvRecords)
            return Failure::unreadable(msg::CsvTooManyRows,
                                       {std::string(source_), static_cast<std::int64_t>(MaxCsvRecords)});
        table_.records.push_back(record);
        return {};
    }

    void skipLineEnd() {
        if (atEnd())
            return;
        if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n')
            ++pos_;
        ++pos_;
        ++line_;
    }

    Result<std::string_view> unquotedField() {
        const std::size_t start = pos_;
        while (!atEnd() && text_[pos_] != separator_ && !isLineEnd(text_[pos_]))
            ++pos_;
        return text_.substr(start, pos_ - start);
    }

    Result<std::string_view> quotedField(std::size_t column) {
        const int startLine = line_;
        quoted_.clear();
        ++pos_;
        while (true) {
            const std::size_t quote = text_.find('"', pos_);
            if (quote == std::string_view::npos)
                return notWellFormed(msg::CsvQuoteNotClosed,
                                     {std::string(source_), startLine, static_cast<std::int64_t>(column)},
                                     startLine, column);
            const std::string_view chunk = text_.substr(pos_, quote - pos_);
            line_ += countLineBreaks(chunk);
            quoted_ += chunk;
            pos_ = quote + 1;
            if (atEnd() || text_[pos_] != '"')
                break;
            quoted_ += '"';
            ++pos_;
        }
        if (!atEnd() && text_[pos_] != separator_ && !isLineEnd(text_[pos_]))
            return notWellFormed(
                msg::CsvTextAfterQuote,
                {std::string(source_), line_, static_cast<std::int64_t>(column), std::string(1, separator_)},
                line_, column);
        return std::string_view(quoted_);
    }

    Failure notWellFormed(int message, std::vector<FailureArg> args, int line, std::size_t column) const {
        return Failure::unreadable(
            message, std::move(args),
            FailurePlace::inFile(std::string(source_), line, static_cast<std::int64_t>(column)));
    }

    // CR LF counts once, as does a lone CR or LF.
    static int countLineBreaks(std::string_view text) {
        int breaks = 0;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
                ++breaks;
        return breaks;
    }

    std::string_view text_;
    std::string_view source_;
    CsvTable& table_;
    std::shared_ptr<std::string> storage_;
    char separator_ = ';';
    std::string quoted_; // the field being unquoted
    std::size_t headerFields_ = 0;
    std::size_t pos_ = 0;
    int line_ = 1;
};

bool needsQuotes(std::string_view field) {
    return field.find_first_of(";\"\r\n") != std::string_view::npos ||
           (!field.empty() && (field.front() == ' ' || field.back() == ' '));
}

} // namespace

std::vector<std::string_view> CsvRecord::fields() const {
    std::vector<std::string_view> fields;
    if (!storage)
        return fields;
    std::string_view rest = std::string_view(*storage).substr(begin, end - begin);
    for (std::size_t zero = rest.find('\0'); zero != std::string_view::npos; zero = rest.find('\0')) {
        fields.push_back(rest.substr(0, zero));
        rest.remove_prefix(zero + 1);
    }
    return fields;
}

std::size_t CsvRecord::fieldCount() const {
    return storage ? static_cast<std::size_t>(
                         std::count(storage->begin() + static_cast<std::ptrdiff_t>(begin),
                                    storage->begin() + static_cast<std::ptrdiff_t>(end), '\0'))
                   : 0;
}

std::optional<std::size_t> CsvTable::column(std::initializer_list<std::string_view> names) const {
    if (!header.storage)
        return std::nullopt;
    std::string_view rest = std::string_view(*header.storage).substr(header.begin, header.end - header.begin);
    for (std::size_t i = 0; !rest.empty(); ++i) {
        const std::size_t zero = rest.find('\0');
        for (const std::string_view name : names)
            if (equalIgnoringCase(trimmed(rest.substr(0, zero)), name))
                return i;
        rest.remove_prefix(zero + 1);
    }
    return std::nullopt;
}

std::string_view fieldAt(const CsvRecord& record, std::optional<std::size_t> index) {
    if (!index || !record.storage)
        return {};
    std::string_view rest = std::string_view(*record.storage).substr(record.begin, record.end - record.begin);
    for (std::size_t skipped = 0; skipped < *index; ++skipped) {
        const std::size_t zero = rest.find('\0');
        if (zero == std::string_view::npos)
            return {};
        rest.remove_prefix(zero + 1);
    }
    return rest.substr(0, rest.find('\0'));
}

Result<CsvTable> readCsv(std::string_view text, std::string_view source) {
    std::string converted;
    CsvTable table;
    if (auto read = Parser(utf8Text(text, converted), source, table).read(); !read)
        return read.error();
    if (!table.header.storage)
        return Failure::unreadable(msg::CsvNoHeader, {std::string(source)});
    return table;
}

std::string csvLine(const std::vector<std::string_view>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ';';
        const std::string field =
            looksLikeFormula(fields[i]) ? FormulaGuard + std::string(fields[i]) : std::string(fields[i]);
        if (!needsQuotes(field)) {
            line += field;
            continue;
        }
        line += '"';
        for (const char c : field) {
            if (c == '"')
                line += '"';
            line += c;
        }
        line += '"';
    }
    return line + "\r\n";
}

} // namespace velloran
