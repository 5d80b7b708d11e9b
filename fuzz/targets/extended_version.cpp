// Version texts (stored and from the store).
#include <exception>

#include "fuzz/FuzzTarget.h"
#include "host/ExtendedVersion.h"

FUZZ_TARGET() {
    try {
        Modules::Trellis::ExtendedVersion version(fuzz::Text(data, size));
        if (version.CompareTo(&version) != 0) fuzz::Fail("a version differs from itself");
        // A version's own text is parsed again and compared just to exercise both; the result is
        // dropped, and an exception counts as a refusal.
        Modules::Trellis::ExtendedVersion again(version.ToString());
        (void)again.CompareTo(&version);
    } catch (const std::exception&) {
    }
}
