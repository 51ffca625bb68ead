#include "lorawan/Csv.h"

#include "common/Utf.h"
#include "lorawan/ListMessageNumbers.h"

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

std::string utf8Text(std::string_view text) {
    if (text.starts_with(ByteOrderMark))
        return std::string(text.substr(ByteOrderMark.size()));
    return isUtf8(text) ? std::string(text) : windows1252ToUtf8(text);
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

std::string withoutFormulaGuard(std::string field) {
    if (!field.empty() && field.front() == FormulaGuard && looksLikeFormula(field))
        field.erase(0, 1);
    return field;
}

bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}

// Splits the text into records, one field at a time.
class Parser {
public:
    Parser(std::string_view text, char separator, std::string_view source)
        : text_(text), separator_(separator), source_(source) {}

    Result<std::vector<CsvRecord>> records() {
        std::vector<CsvRecord> records;
        CsvRecord record{line_, {}};
        while (true) {
            const int fieldLine = line_;
            auto field = quotedNext() ? quotedField(record) : unquotedField();
            if (!field)
                return field.error();
            if (const std::size_t zero = field.value().find('\0'); zero != std::string::npos)
                return Failure{msg::CsvZeroByte,
                               {std::string(source_),
                                fieldLine + countLineBreaks(field.value().substr(0, zero)),
                                static_cast<std::int64_t>(record.fields.size() + 1)}};
            record.fields.push_back(withoutFormulaGuard(std::move(field.value())));
            if (atEnd() || isLineEnd(text_[pos_])) {
                records.push_back(std::move(record));
                skipLineEnd();
                if (atEnd())
                    return records;
                record = CsvRecord{line_, {}};
            } else {
                ++pos_; // the separator
            }
        }
    }

private:
    bool atEnd() const { return pos_ >= text_.size(); }
    bool quotedNext() const { return !atEnd() && text_[pos_] == '"'; }

    void skipLineEnd() {
        if (atEnd())
            return;
        if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n')
            ++pos_;
        ++pos_;
        ++line_;
    }

    Result<std::string> unquotedField() {
        const std::size_t start = pos_;
        while (!atEnd() && text_[pos_] != separator_ && !isLineEnd(text_[pos_]))
            ++pos_;
        return std::string(text_.substr(start, pos_ - start));
    }

    Result<std::string> quotedField(const CsvRecord& record) {
        const int column = static_cast<int>(record.fields.size()) + 1;
        const int startLine = line_;
        std::string field;
        ++pos_;
        while (true) {
            const std::size_t quote = text_.find('"', pos_);
            if (quote == std::string_view::npos)
                return Failure{msg::CsvQuoteNotClosed, {std::string(source_), startLine, column}};
            const std::string_view chunk = text_.substr(pos_, quote - pos_);
            line_ += countLineBreaks(chunk);
            field += chunk;
            pos_ = quote + 1;
            if (atEnd() || text_[pos_] != '"')
                break;
            field += '"';
            ++pos_;
        }
        if (!atEnd() && text_[pos_] != separator_ && !isLineEnd(text_[pos_]))
            return Failure{msg::CsvTextAfterQuote,
                           {std::string(source_), line_, column, std::string(1, separator_)}};
        return field;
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
    char separator_;
    std::string_view source_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

// The fields up to the last one that is not empty: spreadsheets may end rows with separators.
std::size_t fieldsUsed(const CsvRecord& record) {
    std::size_t used = record.fields.size();
    while (used > 0 && record.fields[used - 1].empty())
        --used;
    return used;
}

bool needsQuotes(std::string_view field) {
    return field.find_first_of(";\"\r\n") != std::string_view::npos ||
           (!field.empty() && (field.front() == ' ' || field.back() == ' '));
}

} // namespace

std::optional<std::size_t> CsvTable::column(std::initializer_list<std::string_view> names) const {
    for (std::size_t i = 0; i < header.fields.size(); ++i)
        for (const std::string_view name : names)
            if (equalIgnoringCase(trimmed(header.fields[i]), name))
                return i;
    return std::nullopt;
}

std::string_view fieldAt(const CsvRecord& record, std::optional<std::size_t> index) {
    if (!index || *index >= record.fields.size())
        return {};
    return record.fields[*index];
}

Result<CsvTable> readCsv(std::string_view text, std::string_view source) {
    const std::string utf8 = utf8Text(text);
    CsvTable table;
    table.separator = separatorOf(utf8);
    auto parsed = Parser(utf8, table.separator, source).records();
    if (!parsed)
        return parsed.error();
    for (CsvRecord& record : parsed.value()) {
        if (fieldsUsed(record) == 0)
            continue;
        if (table.header.fields.empty()) {
            table.header = std::move(record);
            continue;
        }
        if (const std::size_t used = fieldsUsed(record); used > table.header.fields.size())
            return Failure{msg::CsvTooManyFields,
                           {std::string(source), record.line, static_cast<std::int64_t>(used),
                            static_cast<std::int64_t>(table.header.fields.size())}};
        table.records.push_back(std::move(record));
    }
    if (table.header.fields.empty())
        return Failure{msg::CsvNoHeader, {std::string(source)}};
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
