/*
 * Holds status codes as plain ints to compare with ResponseCode().
 */
#pragma once

namespace Modules::Http {

struct HttpResponseCode {
    static constexpr int Ok = 200;
    static constexpr int NotModified = 304;
    static constexpr int BadRequest = 400;
};

}  // namespace Modules::Http
