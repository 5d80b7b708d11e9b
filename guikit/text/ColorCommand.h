#pragma once
#include <cstddef>
#include <string_view>

#include "guikit/text/InlineStyler.h"

// A style command of a formatted text, applied to the styler at the
// character it is stored on.
class ColorCommand {
public:
    virtual ~ColorCommand() = default;
    virtual void Apply(InlineStyler& styler) const = 0;
};

// Sets the top and bottom colours (the same colour for the one-colour forms).
class SetColorCommand : public ColorCommand {
public:
    // What a malformed command paints with: opaque magenta.
    static constexpr engine::Color32 ErrorColor{255, 0, 255, 255};

    SetColorCommand() = default;
    explicit SetColorCommand(engine::Color32 color) : top(color), bottom(color) {}
    SetColorCommand(engine::Color32 topColor, engine::Color32 bottomColor) : top(topColor), bottom(bottomColor) {}

    void Apply(InlineStyler& styler) const override {
        styler.meshTopColor = top;
        styler.meshBottomColor = bottom;
    }

    engine::Color32 top = ErrorColor;
    engine::Color32 bottom = ErrorColor;
};

// Selects a row of the font's texture gradients.
class SetTexUCommand : public ColorCommand {
public:
    SetTexUCommand() = default;
    explicit SetTexUCommand(int row) : texU(row) {}

    void Apply(InlineStyler& styler) const override {
        styler.meshGradientTexU =
            static_cast<float>(texU) / static_cast<float>(styler.curGradientCount > 0 ? styler.curGradientCount : 1);
    }

    int texU = 0;
};

// The colour of the first `count` hex digits of `digits`: 4 (one digit a
// channel, read doubled) or 8 (two a channel). False, with `out` unchanged,
// for too few digits or a character that is no hex digit.
bool TryParseCommandColor(std::u32string_view digits, std::size_t count, engine::Color32& out);
