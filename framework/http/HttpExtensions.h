/*
 * Chainable set-up and lookup helpers over the HTTP interfaces, with no state of their own.
 * Setters write into the dictionary of the client or request they get and hand that same object
 * back, so calls can be strung together up to the send. A request copies the client's defaults
 * when it is created, so client headers must be set before that; a later token reaches it through
 * UseAuthorizationHeader.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/http/IHttpClient.h"
#include "platform/core/Exceptions.h"

namespace Modules::Http {

namespace detail {
inline void CheckKey(std::string_view key) {
    if (key.empty()) throw engine::ArgumentNullException("key");
}
// Copies the value, because Find points into the dictionary's vector and a later Set or Remove can
// leave that pointer dangling. Null becomes nullopt; a stored empty string stays a value.
inline std::optional<std::string> Value(const std::string* value) {
    return value ? std::optional<std::string>(*value) : std::nullopt;
}
}  // namespace detail

// Default headers of a client. An empty key throws ArgumentNullException
// naming "key".
struct HttpClientExtensions {
    static std::optional<std::string> GetHeader(IHttpClient& client, std::string_view key) {
        detail::CheckKey(key);
        return detail::Value(client.Headers().Find(key));
    }
    static IHttpClient& SetHeader(IHttpClient& client, std::string_view key, std::string value) {
        detail::CheckKey(key);
        client.Headers().Set(key, std::move(value));
        return client;
    }
    // The token follows "Basic " unchanged; nothing here encodes it.
    static IHttpClient& SetBasicAuthorizationToken(IHttpClient& client, const std::string& token) {
        return SetHeader(client, "Authorization", "Basic " + token);
    }
};

// Fluent set-up of one request; a missing value changes nothing.
struct HttpRequestExtensions {
    template <class T>
    static std::optional<std::string> GetHeader(IHttpRequest<T>& request, std::string_view key) {
        detail::CheckKey(key);
        return detail::Value(request.Headers().Find(key));
    }
    template <class T>
    static std::optional<std::string> GetParameter(IHttpRequest<T>& request, std::string_view key) {
        detail::CheckKey(key);
        return detail::Value(request.Parameters().Find(key));
    }
    // R stays the caller's own type, so a post request still offers SetPostData after this call.
    // The key is checked even when the value is missing. Here nullopt keeps a default copied from
    // the client, while an empty string replaces it.
    template <class R>
    static std::shared_ptr<R> SetHeader(std::shared_ptr<R> request, std::string_view key,
                                        std::optional<std::string> value) {
        detail::CheckKey(key);
        if (value) request->Headers().Set(key, std::move(*value));
        return request;
    }
    template <class R>
    static std::shared_ptr<R> SetParameter(std::shared_ptr<R> request, std::string_view key, int value) {
        detail::CheckKey(key);
        request->Parameters().Set(key, std::to_string(value));
        return request;
    }
    template <class R>
    static std::shared_ptr<R> SetParameter(std::shared_ptr<R> request, std::string_view key,
                                           std::optional<std::string> value) {
        detail::CheckKey(key);
        if (value) request->Parameters().Set(key, std::move(*value));
        return request;
    }
    // A null pointer becomes a missing value, since building a std::string from null is undefined
    // behaviour. The optional argument selects the overload above, so this does not call itself.
    template <class R>
    static std::shared_ptr<R> SetParameter(std::shared_ptr<R> request, std::string_view key, const char* value) {
        return SetParameter(std::move(request), key, value ? std::optional<std::string>(value) : std::nullopt);
    }
    // Takes the client's current "Authorization" header onto the request
    // when it is set and not empty.
    template <class R>
    static std::shared_ptr<R> UseAuthorizationHeader(std::shared_ptr<R> request) {
        // Read from the client now, not from the copy made at creation, so a token set since then
        // replaces the request's own.
        const std::string* value = request->HttpClient().Headers().Find("Authorization");
        if (value && !value->empty()) request->Headers().Set("Authorization", *value);
        return request;
    }
};

struct HttpGetRequestExtensions {
    // "If-None-Match" with the ETag in double quotes.
    static std::shared_ptr<IHttpGetRequest> IfNonMatch(std::shared_ptr<IHttpGetRequest> request,
                                                       const std::string& eTag) {
        // Expects the bare tag: abc goes out as "abc", and a tag that already has quotes would get
        // a second pair.
        request->Headers().Set("If-None-Match", "\"" + eTag + "\"");
        return request;
    }
};

struct HttpDownloadFileRequestExtensions {
    // "If-None-Match" with the ETag as it is, on this request only; no ETag
    // changes nothing.
    static std::shared_ptr<IHttpDownloadFileRequest> IfNonMatch(std::shared_ptr<IHttpDownloadFileRequest> request,
                                                                const std::optional<std::string>& eTag) {
        if (eTag) request->Headers().Set("If-None-Match", *eTag);
        return request;
    }
};

struct HttpResponseExtensions {
    static std::optional<std::string> GetHeader(const IHttpResponse& response, std::string_view key) {
        const auto& headers = response.Headers();
        auto it = headers.find(key);
        // Unlike the dictionary lookups above, the key is not checked, so an empty one is just
        // looked up.
        if (it == headers.end()) return std::nullopt;
        return it->second;
    }
};

struct HttpOperationExtensions {
    template <class T>
    static engine::Task<std::shared_ptr<T>> SendAsync(IHttpOperation<T>& operation) {
        return operation.SendAsync(engine::CancellationToken::None());
    }
};

}  // namespace Modules::Http
