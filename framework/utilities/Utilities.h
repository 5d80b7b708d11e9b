#pragma once

namespace Modules::General::Utilities {

// Kept for callers of the framework's interface; it has no members.
class Utilities {
public:
    Utilities() = default;
};

}  // namespace Modules::General::Utilities
