#pragma once
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "guikit/text/ColorCommand.h"
#include "platform/math/Color.h"

// A label's text as it is drawn: the characters (code points) in a buffer
// and, beside it, the style commands by the index of the character they
// start at. Inserting and removing characters moves the commands with their
// characters. Buffers are reused, so remaking a text of the same size
// allocates nothing.
//
// Source syntax: "^^" is one caret; "^c" + 4 hex digits (RGBA, each read
// doubled) or "^C" + 8 (RRGGBBAA) set one colour; "^g" + 8 and "^G" + 16 set
// a top and a bottom colour in those forms; "^" and a digit selects a
// texture-gradient row. A caret before anything else is shown as it is.
// Colour tags ("<color=rgb(255;128;0)>…</color>") become such commands first.
class FormattedText {
public:
    // Replaces the contents with the text made from a UTF-8 source, where
    // `defaultColor` is the colour before the first tag and after a closing
    // one (used only when the source holds a tag).
    void Build(std::string_view source, engine::Color defaultColor);
    // The characters of a UTF-8 source as they are, without commands.
    void BuildLiteral(std::string_view source);
    void Clear();

    int Length() const { return static_cast<int>(chars_.size()); }
    char32_t At(int index) const { return chars_[static_cast<std::size_t>(index)]; }
    std::u32string_view Chars() const { return chars_; }
    // Applies the commands stored at `index`, in their order, if any.
    void ApplyColorCommand(InlineStyler& styler, int index) const;
    bool HasCommands() const { return !commands_.empty(); }
    void RemoveCommands() { commands_.clear(); }

    // Edits that keep every command on its character.
    void Insert(int index, char32_t c);
    void Append(std::u32string_view text);
    void Remove(int index);
    void Set(int index, char32_t c) { chars_[static_cast<std::size_t>(index)] = c; }
    // A new buffer wholesale; the commands keep their indices.
    void ReplaceChars(std::u32string_view text) { chars_.assign(text.begin(), text.end()); }

    std::string ToUtf8() const;

    // The source with its colour tags turned into commands (see above), into
    // `out`; the source as it is when it holds no angle bracket.
    static void ConvertColorTags(std::string_view source, engine::Color defaultColor, std::string& out);

private:
    struct Entry {
        int index = 0;
        std::variant<SetColorCommand, SetTexUCommand> command;
    };
    void ParseCommands(std::u32string_view source);
    void AddCommand(const Entry& entry) { commands_.push_back(entry); }

    std::u32string chars_;
    std::vector<Entry> commands_;  // sorted by index
    std::u32string decoded_;       // scratch of Build
    std::string tagged_;           // scratch of Build
};
