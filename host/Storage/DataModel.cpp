/*
 * Forwards closing and saving to the model's data source; without one, neither does anything.
 */
#include "host/Storage/DataModel.h"

namespace Modules::Trellis::Storage {

void DataModel::Close() {
    if (auto source = DataSource()) source->Close(true);
}

bool DataModel::Save() {
    auto source = DataSource();
    return source && source->Save();
}

}  // namespace Modules::Trellis::Storage
