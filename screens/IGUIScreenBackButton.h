#pragma once

// A screen's answer to the HUD's back button.
class IGUIScreenBackButton {
public:
    virtual ~IGUIScreenBackButton() = default;
    virtual void ApplyBackAction() = 0;
};
