#pragma once

namespace Modules::Advertising {

// A module implementor that starts loading once its service has started.
class IAdsInitializer {
public:
    virtual ~IAdsInitializer() = default;
    virtual void Initialize() = 0;
};

}  // namespace Modules::Advertising
