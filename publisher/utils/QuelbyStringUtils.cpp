/*
 * Cuts, joins, trims and unescapes texts, keeping no state between calls. Split asks
 * MakeDelimiterPositionList where to cut and takes the pieces between those positions; the comma
 * and delimited list functions are Split with fixed settings, while QuoteDelimitedListToStringList
 * runs its own scan that counts quotes. UnQuote chains the trimming, stripping and escape helpers,
 * and the two count functions write and read one shared text form.
 */
#include "publisher/utils/QuelbyStringUtils.h"

#include <algorithm>
#include <stdexcept>

#include "platform/format/Format.h"

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

// Moves two bounds inwards and copies once; a text of blanks makes them meet and gives the empty
// text.
std::string QuelbyStringUtils::Trim(const std::string& s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && IsSpace(s[b])) ++b;
    while (e > b && IsSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

QuelbyStringUtils::Tokens QuelbyStringUtils::Split(const Text& s, const Text& delimiters, bool trimTokens,
                                                   bool ignoreEmptyTokens) {
    return Split(s, delimiters, trimTokens, ignoreEmptyTokens, std::nullopt);
}

QuelbyStringUtils::Tokens QuelbyStringUtils::Split(const Text& s, const Text& delimiters, bool trimTokens,
                                                   bool ignoreEmptyTokens, const Text& quoteChars) {
    if (!s) return {};
    // Without delimiters the text comes back whole, neither trimmed nor dropped when empty.
    if (!delimiters || delimiters->empty()) return {*s};
    if (quoteChars && quoteChars->size() % 2 != 0) {
        throw std::invalid_argument("the number of quote characters must be even");
    }
    std::vector<int> positions;
    // The delimiters are a set of single characters, and each of them cuts by itself.
    MakeDelimiterPositionList(*s, std::vector<char>(delimiters->begin(), delimiters->end()), quoteChars, positions);
    Tokens out;
    auto add = [&](std::string piece) {
        // Trimming comes first, so a piece made of blanks counts as empty in the next test.
        if (trimTokens) piece = Trim(piece);
        if (!(ignoreEmptyTokens && piece.empty())) out.push_back(std::move(piece));
    };
    std::size_t start = 0;
    // Each position ends one piece and the next starts just past it: "a,b,,c" is cut at 1, 3 and 4
    // into a, b, an empty piece and c.
    for (int p : positions) {
        add(s->substr(start, static_cast<std::size_t>(p) - start));
        start = static_cast<std::size_t>(p) + 1;
    }
    add(s->substr(start));
    return out;
}

// One pass that tracks nesting depth and records delimiters at depth 0. With the pair "()", the
// text "a,(b,(c),d),e" is cut at 1 and 11. A pair left open hides every later delimiter.
int QuelbyStringUtils::MakeDelimiterPositionList(const std::string& s, const std::vector<char>& delimiters,
                                                 const Text& quoteChars, std::vector<int>& delimiterPositions) {
    const std::string quotes = quoteChars.value_or("");
    int depth = 0;
    char open = 0;
    char close = 0;
    delimiterPositions.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (depth == 0) {
            // Delimiters are tested before opening characters, so a character listed as both cuts
            // and opens nothing.
            if (std::find(delimiters.begin(), delimiters.end(), c) != delimiters.end()) {
                delimiterPositions.push_back(static_cast<int>(i));
                continue;
            }
            for (std::size_t q = 0; q + 1 < quotes.size(); q += 2) {
                if (c == quotes[q]) {
                    depth = 1;
                    open = quotes[q];
                    close = quotes[q + 1];
                    break;
                }
            }
        } else if (c == close) {
            // The closing character first, so a pair of one character closes.
            --depth;
        } else if (c == open) {
            ++depth;
        }
    }
    return static_cast<int>(delimiterPositions.size());
}

// The quotes stay in the tokens: a,"b,c" gives a and "b,c".
QuelbyStringUtils::Tokens QuelbyStringUtils::CommaDelimitedListToStringList(const Text& s) {
    return Split(s, std::string(","), false, false, std::string("\"\""));
}

QuelbyStringUtils::Tokens QuelbyStringUtils::DelimitedListToStringList(const Text& input, const Text& delimiter) {
    if (!input) return {};
    if (!delimiter || delimiter->empty()) return {*input};
    return Split(input, delimiter, false, false);
}

QuelbyStringUtils::Tokens QuelbyStringUtils::QuoteDelimitedListToStringList(const Text& s, char quoteChar,
                                                                            char delimiter, bool trim) {
    Tokens out;
    if (!s || s->empty()) return out;
    const std::string& t = *s;
    std::size_t tokenStart = 0;
    std::size_t search = 0;
    while (true) {
        const std::size_t d = t.find(delimiter, search);
        if (d == std::string::npos) break;
        const auto quotes = std::count(t.begin() + static_cast<std::ptrdiff_t>(tokenStart),
                                       t.begin() + static_cast<std::ptrdiff_t>(d), quoteChar);
        // An odd number of quotes since the token's start puts this delimiter inside quotes, so
        // the search moves on while the token keeps its start.
        if (quotes % 2 != 0) {
            search = d + 1;
            continue;
        }
        std::string piece = t.substr(tokenStart, d - tokenStart);
        out.push_back(trim ? Trim(piece) : piece);
        tokenStart = search = d + 1;
    }
    std::string rest = t.substr(tokenStart);
    if (trim) rest = Trim(rest);
    // An empty last piece is dropped, unlike an empty one in the middle: "a,,b," gives a, an empty
    // text and b.
    if (!rest.empty()) out.push_back(rest);
    return out;
}

std::string QuelbyStringUtils::CollectionToDelimitedString(const std::optional<std::vector<Text>>& c,
                                                           const std::string& delimiter) {
    if (!c) return "null";
    std::string out;
    for (std::size_t i = 0; i < c->size(); ++i) {
        // The delimiter is written for an absent element too, so a, absent, b gives "a,,b" with a
        // comma.
        if (i) out += delimiter;
        if ((*c)[i]) out += *(*c)[i];
    }
    return out;
}

bool QuelbyStringUtils::HasText(const Text& target) { return target && !Trim(*target).empty(); }

std::string QuelbyStringUtils::StripFirstAndLastCharacter(const Text& text) {
    // Nothing lies between two characters or fewer; the test also keeps size() - 2 from wrapping
    // around.
    if (!text || text->size() <= 2) return {};
    return text->substr(1, text->size() - 2);
}

std::string QuelbyStringUtils::Surround(const Text& prefix, const Text& target, const Text& suffix) {
    return prefix.value_or("") + target.value_or("") + suffix.value_or("");
}

QuelbyStringUtils::Text QuelbyStringUtils::ConvertEscapedCharacters(const Text& inputString) {
    if (!inputString) return std::nullopt;
    const std::string& s = *inputString;
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A backslash at the very end has no partner and is copied as it is.
        if (s[i] != '\\' || i + 1 >= s.size()) {
            out += s[i];
            continue;
        }
        // The partner is consumed here, so an escaped backslash followed by n gives a backslash
        // and an n, not a line feed.
        const char n = s[++i];
        switch (n) {
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'n':
                out += '\n';
                break;
            case '\\':
                out += '\\';
                break;
            // An unknown escape keeps its backslash: \q stays \q.
            default:
                out += '\\';
                out += n;
        }
    }
    return out;
}

std::string QuelbyStringUtils::UnQuote(const Text& value) {
    if (!HasText(value)) return {};
    std::string s = Trim(*value);
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = StripFirstAndLastCharacter(s);
    std::string unDoubled;
    // Copies the first of two adjacent quotes and skips the second, so a""b becomes a"b.
    for (std::size_t i = 0; i < s.size(); ++i) {
        unDoubled += s[i];
        if (s[i] == '"' && i + 1 < s.size() && s[i + 1] == '"') ++i;
    }
    // Escapes are resolved after the outer quotes are off; the last Trim also removes blanks that
    // came from escapes at the edges.
    return Trim(ConvertEscapedCharacters(unDoubled).value_or(""));
}

// A count of 1 is left out: coin with 1 gives coin, with 3 gives coin=3. The value may hold no '='
// because the parser cuts at the first one.
std::string QuelbyStringUtils::CombineStringWithCount(const std::string& value, int count) {
    if (count < 1) throw std::invalid_argument("count must be >= 1");
    if (value.find('=') != std::string::npos) throw std::invalid_argument("value must not contain '='");
    if (count == 1) return value;
    return value + "=" + std::to_string(count);
}

// Reads the combined form back: coin gives 1, coin=3 gives 3, and anything from a second '=' on is
// ignored. When the count is not a number, value is still set, count is 0 and the result is false.
bool QuelbyStringUtils::TryParsingCombinedStringWithCount(const Text& combined, Text& value, int& count) {
    if (!combined || combined->empty()) {
        value = combined;
        count = 0;
        return false;
    }
    const std::string& s = *combined;
    const std::size_t eq = s.find('=');
    value = s.substr(0, eq);
    if (eq == std::string::npos) {
        count = 1;
        return true;
    }
    const std::size_t next = s.find('=', eq + 1);
    const std::string second = s.substr(eq + 1, next == std::string::npos ? std::string::npos : next - eq - 1);
    const auto parsed = engine::Parse::Int32(second);
    count = parsed.value_or(0);
    return parsed.has_value();
}

std::string QuelbyStringUtils::ToUniString(double value) { return engine::ToString(value); }
std::string QuelbyStringUtils::ToUniString(float value) { return engine::ToString(value); }
