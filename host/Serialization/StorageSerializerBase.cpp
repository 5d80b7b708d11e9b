/*
 * Builds the settings used when a storage serializer is given none.
 */
#include "host/Serialization/StorageSerializerBase.h"

#include "host/Serialization/Converters/ColorConverter.h"

namespace Modules::Trellis::Serialization {

JsonSerializerSettings StorageSerializerBase::CreateDefaultSettings() {
    JsonSerializerSettings settings;
    // With Auto, a list defaulting to {1, 2} and stored as {3} would load as {1, 2, 3}; Replace
    // gives {3}.
    settings.objectCreationHandling = ObjectCreationHandling::Replace;
    settings.converters.push_back(std::make_shared<Converters::ColorConverter>());
    return settings;
}

}  // namespace Modules::Trellis::Serialization
