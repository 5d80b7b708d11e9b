/*
 * Fills the {0} and {1} placeholders of the container's error texts in a single pass over the
 * format.
 */
#include "host/Ioc/ServiceProviderUtilities.h"

#include "host/TypeNameHelper.h"

namespace Modules::Trellis::Ioc {

std::string ServiceProviderUtilities::Format(std::string_view format, std::string_view arg0, std::string_view arg1) {
    std::string out;
    out.reserve(format.size() + arg0.size() + arg1.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' &&
            (format[i + 1] == '0' || format[i + 1] == '1')) {
            // Inserted text is not scanned again, so an argument that itself contains "{1}" stays
            // as it is.
            out += format[i + 1] == '0' ? arg0 : arg1;
            i += 2;
            continue;
        }
        out += format[i];
    }
    return out;
}

std::string ServiceProviderUtilities::Format(std::string_view format, Type arg0, Type arg1) {
    // With one type given, arg1 is null and still goes to GetTypeDisplayName, which must accept
    // it.
    return Format(format, TypeNameHelper::GetTypeDisplayName(arg0), TypeNameHelper::GetTypeDisplayName(arg1));
}

}  // namespace Modules::Trellis::Ioc
