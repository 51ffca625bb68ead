#include "text/BareMessageNumbers.h"

#include "text/Messages.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <optional>
#include <string>

namespace velloran::test {
namespace {

bool isIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Blanks `text` from `from` up to (not including) `to`, keeping line breaks so lines still count.
void blank(std::string& text, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to && i < text.size(); ++i)
        if (text[i] != '\n')
            text[i] = ' ';
}

// The end of the literal that opens at `quote`, past its closing quote.
std::size_t literalEnd(const std::string& text, std::size_t quote) {
    std::size_t i = quote + 1;
    while (i < text.size() && text[i] != text[quote] && text[i] != '\n')
        i += text[i] == '\\' ? 2u : 1u;
    return std::min(i + 1, text.size());
}

// The end of the raw string whose R" is at `r`, past its closing quote.
std::size_t rawLiteralEnd(const std::string& text, std::size_t r) {
    const std::size_t open = text.find('(', r + 2);
    if (open == std::string::npos)
        return text.size();
    const std::string close = ')' + text.substr(r + 2, open - r - 2) + '"';
    const std::size_t end = text.find(close, open);
    return end == std::string::npos ? text.size() : end + close.size();
}

// The source with comments and the insides of string and character literals blanked. A quote between
// two digits is a digit separator (60'000), not a character literal.
std::string codeOnly(std::string_view source) {
    std::string text(source);
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        const char previous = i > 0 ? text[i - 1] : '\0';
        if (c == '/' && next == '/') {
            const std::size_t end = std::min(text.find('\n', i), text.size());
            blank(text, i, end);
            i = end;
        } else if (c == '/' && next == '*') {
            const std::size_t close = text.find("*/", i + 2);
            const std::size_t end = close == std::string::npos ? text.size() : close + 2;
            blank(text, i, end);
            i = end;
        } else if (c == 'R' && next == '"' &&
                   (i < 1 || !isIdentifierChar(previous) || previous == '8' || previous == 'u' ||
                    previous == 'U' || previous == 'L')) {
            const std::size_t end = rawLiteralEnd(text, i);
            blank(text, i + 2, end - 1);
            i = end;
        } else if (c == '"' || (c == '\'' && !(isDigit(previous) &&
                                               std::isxdigit(static_cast<unsigned char>(next)) != 0))) {
            const std::size_t end = literalEnd(text, i);
            blank(text, i + 1, end - 1);
            i = end;
        } else {
            ++i;
        }
    }
    return text;
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\n");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\n") - first + 1);
}

// The entry an integer literal names, when it lies in the table; 0 is left out, as it is mostly not one.
std::optional<int> entryLiteral(std::string_view argument) {
    const std::string_view text = trimmed(argument);
    if (text.empty() || !isDigit(text.front()) || text.front() == '0')
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c == '\'')
            continue;
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value >= Messages::Count)
            return std::nullopt;
    }
    return value;
}

bool isEntryLiteral(std::string_view argument) {
    return entryLiteral(argument).has_value();
}

struct Argument {
    std::size_t at;
    std::string_view text;
};

// The top-level arguments of the bracket that opens at `open`, split at commas.
std::vector<Argument> argumentsAt(std::string_view code, std::size_t open) {
    std::vector<Argument> arguments;
    int depth = 0;
    std::size_t start = open + 1;
    for (std::size_t i = open; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if (c == ')' || c == ']' || c == '}') {
            if (--depth == 0) {
                arguments.push_back({start, code.substr(start, i - start)});
                break;
            }
        } else if (c == ',' && depth == 1) {
            arguments.push_back({start, code.substr(start, i - start)});
            start = i + 1;
        } else if (c == ';' && depth <= 1) {
            break; // not a bracket this scan understands
        }
    }
    return arguments;
}

// Which argument of a call names the entry: the failure's first, the lookups' second.
std::optional<std::size_t> entryArgument(std::string_view callee) {
    static constexpr std::array<std::pair<std::string_view, std::size_t>, 5> Calls = {{
        {"Failure", 0},
        {"require", 1},
        {"messageText", 1},
        {"caption", 1},
        {"hint", 1},
    }};
    for (const auto& [name, argument] : Calls)
        if (name == callee)
            return argument;
    return std::nullopt;
}

bool isMessageTable(std::string_view name) {
    return name.ends_with("messages") || name.ends_with("messages_") || name == "english" ||
           name == "translated";
}

bool isEqualityCheck(std::string_view name) {
    return name == "EXPECT_EQ" || name == "ASSERT_EQ" || name == "EXPECT_NE" || name == "ASSERT_NE";
}

class Scan {
public:
    explicit Scan(std::string_view source) : code_(codeOnly(source)) {}

    std::vector<BareNumber> run() {
        for (std::size_t i = 0; i < code_.size(); ++i) {
            if (code_[i] == '{' && (i == 0 || !isIdentifierChar(previousNonBlank(i))))
                checkUnnamedFailure(i);
            if (isIdentifierChar(code_[i]) && (i == 0 || !isIdentifierChar(code_[i - 1])))
                i = checkIdentifier(i) - 1;
        }
        return std::move(found_);
    }

private:
    char previousNonBlank(std::size_t i) const {
        while (i > 0 && std::isspace(static_cast<unsigned char>(code_[i - 1])))
            --i;
        return i > 0 ? code_[i - 1] : '\0';
    }

    std::size_t nextNonBlank(std::size_t i) const {
        while (i < code_.size() && std::isspace(static_cast<unsigned char>(code_[i])))
            ++i;
        return i;
    }

    // {2600, {file}}: a failure written as its entry and its arguments. Below 100 such a pair is far
    // more often a row or line number with its cells than one of the main window's texts, which take
    // no arguments.
    void checkUnnamedFailure(std::size_t open) {
        constexpr int FirstEntryWithArguments = 100;
        const auto arguments = argumentsAt(code_, open);
        if (arguments.size() < 2 || !trimmed(arguments[1].text).starts_with('{'))
            return;
        if (const auto entry = entryLiteral(arguments[0].text); entry && *entry >= FirstEntryWithArguments)
            report(arguments[0]);
    }

    // The identifier before the '.' in front of `start`: the object a method is called on.
    std::string_view receiver(std::size_t start) const {
        if (start == 0 || code_[start - 1] != '.')
            return {};
        std::size_t begin = start - 1;
        while (begin > 0 && isIdentifierChar(code_[begin - 1]))
            --begin;
        return std::string_view(code_).substr(begin, start - 1 - begin);
    }

    // text(messages, 304) or messages.text(304); other objects' text() are no lookups.
    void checkTextLookup(std::size_t start, std::size_t open) {
        const auto arguments = argumentsAt(code_, open);
        if (arguments.size() == 2 && isMessageTable(trimmed(arguments[0].text)) &&
            isEntryLiteral(arguments[1].text))
            report(arguments[1]);
        if (arguments.size() == 1 && isMessageTable(receiver(start)) && isEntryLiteral(arguments[0].text))
            report(arguments[0]);
    }

    // Checks the identifier that starts at `start`; gives where it ends.
    std::size_t checkIdentifier(std::size_t start) {
        std::size_t end = start;
        while (end < code_.size() && isIdentifierChar(code_[end]))
            ++end;
        const std::string_view name = std::string_view(code_).substr(start, end - start);
        const std::size_t after = nextNonBlank(end);
        if (after >= code_.size() || isDigit(code_[start]))
            return end;
        const char bracket = code_[after];
        if (bracket == '[' && isMessageTable(name))
            checkArguments(after, 0);
        else if ((bracket == '(' || bracket == '{') && isEqualityCheck(name))
            checkComparedMessage(after);
        else if (bracket == '(' && name == "text")
            checkTextLookup(start, after);
        else if (bracket == '(' && name == "replace" && isMessageTable(receiver(start)))
            checkArguments(after, 0);
        else if (bracket == '(' || (bracket == '{' && name == "Failure"))
            if (const auto argument = entryArgument(name))
                checkArguments(after, *argument);
        if (name == "message" && start > 0 && code_[start - 1] == '.')
            checkMessageComparison(after);
        return end;
    }

    void checkArguments(std::size_t open, std::size_t which) {
        const auto arguments = argumentsAt(code_, open);
        if (which < arguments.size() && isEntryLiteral(arguments[which].text))
            report(arguments[which]);
    }

    // EXPECT_EQ(failure.message, 2600)
    void checkComparedMessage(std::size_t open) {
        const auto arguments = argumentsAt(code_, open);
        if (arguments.size() != 2)
            return;
        for (std::size_t k = 0; k < 2; ++k)
            if (trimmed(arguments[k].text).ends_with(".message") && isEntryLiteral(arguments[1 - k].text))
                report(arguments[1 - k]);
    }

    // failure.message == 2600, failure.message = 2600
    void checkMessageComparison(std::size_t after) {
        std::size_t i = after;
        if (code_.compare(i, 2, "==") == 0 || code_.compare(i, 2, "!=") == 0)
            i += 2;
        else if (i < code_.size() && code_[i] == '=')
            i += 1;
        else
            return;
        i = nextNonBlank(i);
        std::size_t end = i;
        while (end < code_.size() && (isIdentifierChar(code_[end]) || code_[end] == '\''))
            ++end;
        const Argument value{i, std::string_view(code_).substr(i, end - i)};
        if (isEntryLiteral(value.text))
            report(value);
    }

    void report(const Argument& argument) {
        const std::size_t at = nextNonBlank(argument.at);
        const auto line =
            1 + std::count(code_.begin(), code_.begin() + static_cast<std::ptrdiff_t>(at), '\n');
        found_.push_back({static_cast<int>(line), std::string(trimmed(argument.text))});
    }

    std::string code_;
    std::vector<BareNumber> found_;
};

} // namespace

std::vector<BareNumber> bareMessageNumbers(std::string_view source) {
    return Scan(source).run();
}

} // namespace velloran::test
