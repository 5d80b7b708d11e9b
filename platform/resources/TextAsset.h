#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "platform/core/Object.h"

namespace engine {

// A text or binary file of assets/texts/, loaded by name through Resources.
class TextAsset final : public Object {
public:
    TextAsset(std::string name, std::string content) : Object(std::move(name)), content_(std::move(content)) {}

    const std::string& text() const { return content_; }
    std::span<const std::uint8_t> bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(content_.data()), content_.size()};
    }

private:
    std::string content_;
};

}  // namespace engine
