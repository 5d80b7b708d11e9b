#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Color.h"

namespace engine {

// Picture files decoded on a thread of their own before they are first drawn.
// A large sheet takes tens of milliseconds to decode; decoded on the frame
// that first shows it (a screen's first show, a course location's first
// background) it stalls that frame for as long.
class PictureDecodeAhead {
public:
    // Queues the files, decoded one after another in the given order; a file
    // already queued or taken is not queued again.
    static void Queue(const std::vector<std::string>& paths);
    // The file's pixels as a texture holds them (rows from the bottom),
    // taken out of the store: waits while the file is being decoded. Nothing
    // when it was not queued, is still waiting its turn (the caller decodes
    // it now rather than wait for the files before it), could not be decoded
    // or is not `width` x `height` (the caller decodes it and says why).
    static std::optional<std::vector<Color32>> Take(const std::string& path, int width, int height);
    // Whether the file is decoded (or found undecodable) and not yet taken.
    static bool Finished(const std::string& path);
    // The thread stopped, what it holds dropped (the engine's static reset).
    static void Stop();
};

}  // namespace engine
