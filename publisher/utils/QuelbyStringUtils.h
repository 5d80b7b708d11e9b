#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Text helpers of the plug-in. Texts that may be absent are optional; an
// absent text is distinct from an empty one. Misuse throws
// std::invalid_argument with the texts below.
class QuelbyStringUtils {
public:
    using Text = std::optional<std::string>;
    using Tokens = std::vector<std::string>;

    static inline const std::vector<std::string> EmptyStrings{};

    static Tokens Split(const Text& s, const Text& delimiters, bool trimTokens, bool ignoreEmptyTokens);
    // quoteChars lists pairs, each an opening character and its closing one;
    // delimiters inside a pair do not cut. An odd count throws "the number
    // of quote characters must be even".
    static Tokens Split(const Text& s, const Text& delimiters, bool trimTokens, bool ignoreEmptyTokens,
                        const Text& quoteChars);
    static Tokens CommaDelimitedListToStringList(const Text& s);
    static Tokens DelimitedListToStringList(const Text& input, const Text& delimiter);
    static Tokens QuoteDelimitedListToStringList(const Text& s, char quoteChar, char delimiter, bool trim);
    // The positions of the delimiters that cut the text; returns their count.
    static int MakeDelimiterPositionList(const std::string& s, const std::vector<char>& delimiters,
                                         const Text& quoteChars, std::vector<int>& delimiterPositions);

    // "null" for an absent collection; absent elements add no text.
    static std::string CollectionToDelimitedString(const std::optional<std::vector<Text>>& c,
                                                   const std::string& delimiter);
    static std::string CollectionToCommaDelimitedString(const std::optional<std::vector<Text>>& c) {
        return CollectionToDelimitedString(c, ",");
    }

    static bool HasLength(const Text& target) { return target && !target->empty(); }
    static bool HasText(const Text& target);
    static bool IsNullOrEmpty(const Text& target) { return !HasText(target); }
    static Text GetTextOrNull(const Text& value) { return HasText(value) ? value : std::nullopt; }
    static std::string StripFirstAndLastCharacter(const Text& text);
    static std::string Surround(const Text& prefix, const Text& target, const Text& suffix);
    static std::string Surround(const Text& fix, const Text& target) { return Surround(fix, target, fix); }
    static Text ConvertEscapedCharacters(const Text& inputString);
    static std::string UnQuote(const Text& value);
    static std::string CombineStringWithCount(const std::string& value, int count);
    static bool TryParsingCombinedStringWithCount(const Text& combined, Text& value, int& count);

    static std::string ToUniString(bool value) { return value ? "true" : "false"; }
    static std::string ToUniString(std::int64_t value) { return std::to_string(value); }
    static std::string ToUniString(std::int32_t value) { return std::to_string(value); }
    static std::string ToUniString(std::int16_t value) { return std::to_string(value); }
    static std::string ToUniString(double value);
    static std::string ToUniString(float value);

    static std::string Trim(const std::string& s);
};
