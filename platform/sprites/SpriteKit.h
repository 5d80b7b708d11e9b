#pragma once

namespace engine {

// Settings of the sprite kit taken from the device: whether it runs on its
// high-resolution (retina) platform, where sprite sheets have twice the
// pixels and GUI layouts double their template sizes.
class SpriteKit {
public:
    static bool IsRetina();
    static void SetRetina(bool retina);
};

}  // namespace engine
