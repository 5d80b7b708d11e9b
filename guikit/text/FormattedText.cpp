/*
 * Turns marked-up text into plain characters plus a list of style commands, each tied to a
 * character index. Build first rewrites colour tags as "^C" commands if the source has angle
 * brackets, then ParseCommands splits the decoded text into chars_ and commands_.
 * ApplyColorCommand later replays the commands of one index on a styler. Insert and Remove shift
 * the indices so that commands stay with their characters.
 */
#include "guikit/text/FormattedText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>

#include "platform/text/Utf8.h"

namespace {

// Without brackets, because the source is cut at them before the comparison.
constexpr std::string_view kColorTag = "color=";
constexpr std::string_view kClosingTag = "/color";

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

void AppendHex2(std::string& out, int value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // Out-of-range channels are limited, so each takes exactly two digits: 300 gives "FF" and -5
    // gives "00".
    value = std::clamp(value, 0, 255);
    out += kDigits[value / 16];
    out += kDigits[value % 16];
}

// "^C" with the three channels and opaque alpha.
void AppendRgbCommand(std::string& out, const int (&rgb)[3]) {
    out += "^C";
    for (int v : rgb) AppendHex2(out, v);
    out += "FF";
}

// Truncates and does not round: 0.5 gives 127, written "7F".
int FromFraction(double v) { return static_cast<int>(std::clamp(v, 0.0, 1.0) * 255.0); }

void AppendDefaultCommand(std::string& out, engine::Color c) {
    // Each channel written with two decimals, then read back as a fraction.
    auto twoDecimals = [](float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; };
    // A channel of 0.333 becomes 0.33, then 84, written "54". The default colour's own alpha is
    // not used.
    const int rgb[3] = {FromFraction(twoDecimals(c.r)), FromFraction(twoDecimals(c.g)), FromFraction(twoDecimals(c.b))};
    AppendRgbCommand(out, rgb);
}

// The command of "color=type(a;b;c)"; nothing for an unknown type or a
// form without exactly three values that read as the type's kind.
void AppendNamedColor(std::string& out, std::string_view piece) {
    const std::string_view rest = piece.substr(kColorTag.size());
    const std::size_t open = rest.find('(');
    const std::size_t close = rest.rfind(')');
    // Returning without output drops the whole tag, so the colour before it stays in force.
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return;
    const std::string_view type = rest.substr(0, open);
    std::string_view values[3];
    std::string_view list = rest.substr(open + 1, close - open - 1);
    for (int i = 0; i < 3; ++i) {
        const std::size_t semi = list.find(';');
        // The first two values need a semicolon after them and the third must have none, so both
        // "1;2" and "1;2;3;4" are refused.
        if ((i < 2) == (semi == std::string_view::npos)) return;
        values[i] = Trim(list.substr(0, semi));
        list = semi == std::string_view::npos ? std::string_view() : list.substr(semi + 1);
    }
    int rgb[3] = {};
    if (type == "rgb") {
        for (int i = 0; i < 3; ++i) {
            const char* end = values[i].data() + values[i].size();
            auto [ptr, ec] = std::from_chars(values[i].data(), end, rgb[i]);
            // The whole value must be a number; "12a" and an empty value are refused.
            if (ec != std::errc() || ptr != end) return;
        }
        AppendRgbCommand(out, rgb);
    } else if (type == "flt") {
        for (int i = 0; i < 3; ++i) {
            const char* end = values[i].data() + values[i].size();
            double v = 0.0;
            auto [ptr, ec] = std::from_chars(values[i].data(), end, v);
            if (ec != std::errc() || ptr != end) return;
            rgb[i] = FromFraction(v);
        }
        AppendRgbCommand(out, rgb);
    } else if (type == "hex") {
        out += "^C";
        for (std::string_view v : values) {
            // Anything but two hex digits would make the command swallow the
            // characters after it: such a tag paints in the error colour.
            const bool ok = v.size() == 2 && IsHex(v[0]) && IsHex(v[1]);
            // Two characters replace the bad value, so the command keeps its eight digit places
            // and the parser skips just those.
            out += ok ? v : std::string_view("??");
        }
        out += "FF";
    }
}

}  // namespace

void FormattedText::ConvertColorTags(std::string_view source, engine::Color defaultColor, std::string& out) {
    out.clear();
    // Plain text gets no default colour command in front.
    if (source.find_first_of("<>") == std::string_view::npos) {
        out.assign(source);
        return;
    }
    AppendDefaultCommand(out, defaultColor);
    std::size_t start = 0;
    // With start equal to the size the last piece is empty; end + 1 then passes the size and ends
    // the loop.
    while (start <= source.size()) {
        const std::size_t end = std::min(source.find_first_of("<>", start), source.size());
        const std::string_view piece = source.substr(start, end - start);
        if (piece.starts_with(kColorTag)) {
            AppendNamedColor(out, piece);
        } else if (piece == kClosingTag) {
            // Goes back to the default and not to an enclosing colour, as no stack of open tags is
            // kept.
            AppendDefaultCommand(out, defaultColor);
        } else {
            // Other pieces are copied without their brackets: "a<b>c" adds "abc".
            out += piece;
        }
        start = end + 1;
    }
}

void FormattedText::Clear() {
    chars_.clear();
    commands_.clear();
}

void FormattedText::Build(std::string_view source, engine::Color defaultColor) {
    Clear();
    decoded_.clear();
    if (source.find_first_of("<>") == std::string_view::npos) {
        engine::DecodeUtf8(source, decoded_);
    } else {
        ConvertColorTags(source, defaultColor, tagged_);
        engine::DecodeUtf8(tagged_, decoded_);
    }
    ParseCommands(decoded_);
}

void FormattedText::BuildLiteral(std::string_view source) {
    // Drops old commands too; carets and tags in the source stay ordinary characters.
    Clear();
    engine::DecodeUtf8(source, chars_);
}

void FormattedText::ParseCommands(std::u32string_view s) {
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        const char32_t c = s[i];
        // A caret at the very end has no kind to read and is kept as text.
        if (c != U'^' || i + 1 >= n) {
            chars_.push_back(c);
            ++i;
            continue;
        }
        const char32_t kind = s[i + 1];
        const std::u32string_view rest = s.substr(i + 2);
        // The command belongs to the next character to be stored; several in a row share one
        // index.
        const int at = Length();
        std::size_t digits = 0;
        switch (kind) {
            case U'^':
                chars_.push_back(U'^');
                i += 2;
                continue;
            case U'c':
            case U'C':
            case U'g':
            case U'G': {
                // A short or bad command paints in the error colour and ends
                // with the text: it never reads past it.
                const std::size_t one = (kind == U'c' || kind == U'g') ? 4 : 8;
                const bool two = kind == U'g' || kind == U'G';
                digits = two ? one * 2 : one;
                engine::Color32 top, bottom;
                bool ok = TryParseCommandColor(rest, one, top);
                if (two) {
                    // The first colour must have passed before this substr: that proves rest holds
                    // at least one digits, and a start beyond its end would throw.
                    ok = ok && TryParseCommandColor(rest.substr(one), one, bottom);
                } else {
                    bottom = top;
                }
                if (!ok) top = bottom = SetColorCommand::ErrorColor;
                AddCommand({at, SetColorCommand(top, bottom)});
                break;
            }
            default:
                if (kind >= U'0' && kind <= U'9') {
                    // "^3" selects row 3; only a single digit is read.
                    AddCommand({at, SetTexUCommand(static_cast<int>(kind - U'0'))});
                    i += 2;
                    continue;
                }
                // For an unknown kind only the caret is consumed; the character after it is read
                // afresh in the next round.
                chars_.push_back(U'^');
                ++i;
                continue;
        }
        // Limited to what is left: "^CFF" at the end of the text advances by 4, not 10.
        i += 2 + std::min(digits, rest.size());
    }
}

void FormattedText::ApplyColorCommand(InlineStyler& styler, int index) const {
    if (commands_.empty()) return;
    // The binary search needs commands_ in rising index order. ParseCommands adds them that way,
    // and the shifts in Insert and Remove keep it.
    auto it =
        std::lower_bound(commands_.begin(), commands_.end(), index, [](const Entry& e, int i) { return e.index < i; });
    for (; it != commands_.end() && it->index == index; ++it) {
        // Commands of one index run in stored order, so the last colour wins while a gradient row
        // beside it still applies.
        std::visit([&](const ColorCommand& command) { command.Apply(styler); }, it->command);
    }
}

void FormattedText::Insert(int index, char32_t c) {
    chars_.insert(chars_.begin() + index, c);
    for (Entry& e : commands_) {
        // A command at the insertion point moves along with its character: inserting at 2 turns
        // index 2 into 3, and the new character takes the style before it. The index may be at
        // most the length.
        if (e.index >= index) ++e.index;
    }
}

// Taken literally: a caret in this text starts no command.
void FormattedText::Append(std::u32string_view text) { chars_.append(text); }

void FormattedText::Remove(int index) {
    chars_.erase(chars_.begin() + index);
    for (Entry& e : commands_) {
        // A command on the removed character keeps its index and so passes to the one that
        // follows. The index must name an existing character.
        if (e.index > index) --e.index;
    }
}

std::string FormattedText::ToUtf8() const {
    std::string out;
    // Commands are not written and a caret comes out single, so Build may read the result
    // differently.
    for (char32_t c : chars_) engine::AppendUtf8(out, c);
    return out;
}
