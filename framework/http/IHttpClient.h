#pragma once
#include <memory>
#include <optional>
#include <string>

#include "framework/http/HttpDictionary.h"
#include "platform/net/HttpHeaderMap.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

namespace Modules::Http {

class IHttpClient;

// One answer. Failures that are no exceptions come back as codes: 0 when no
// answer arrived.
class IHttpResponse {
public:
    virtual ~IHttpResponse() = default;
    virtual int ResponseCode() const = 0;
    virtual const engine::HttpHeaderMap& Headers() const = 0;
};

class IHttpGetResponse : public IHttpResponse {
public:
    virtual const std::optional<std::string>& ETag() const = 0;
    virtual const std::optional<std::string>& Body() const = 0;
};

class IHttpPostResponse : public IHttpResponse {
public:
    virtual const std::optional<std::string>& ETag() const = 0;
    virtual const std::optional<std::string>& Body() const = 0;
};

class IHttpDownloadFileResponse : public IHttpResponse {
public:
    virtual const std::optional<std::string>& ETag() const = 0;
    virtual const std::string& OutputPath() const = 0;
};

// Something that can be sent and answers a T; wrappers stack on it.
template <class T>
class IHttpOperation {
public:
    using Response = T;
    virtual ~IHttpOperation() = default;
    // Resumes on the main thread; a cancellation fails the task.
    virtual engine::Task<std::shared_ptr<T>> SendAsync(engine::CancellationToken cancellation) = 0;
};

// Marks the wrappers that decorate an operation.
template <class T>
class IHttpPolicy {
public:
    virtual ~IHttpPolicy() = default;
};

template <class T>
class IHttpRequest : public IHttpOperation<T> {
public:
    virtual IHttpClient& HttpClient() const = 0;
    // This request's own headers (the client's defaults copied at creation).
    virtual HttpDictionary& Headers() = 0;
    virtual HttpDictionary& Parameters() = 0;
    virtual const std::string& Url() const = 0;
};

using IHttpGetRequest = IHttpRequest<IHttpGetResponse>;

class IHttpPostRequest : public IHttpRequest<IHttpPostResponse> {
public:
    virtual const std::string& PostData() const = 0;
    virtual void SetPostData(std::string value) = 0;
};

class IHttpDownloadFileRequest : public IHttpRequest<IHttpDownloadFileResponse> {
public:
    virtual const std::string& OutputPath() const = 0;
};

class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    // The default headers every later request starts with.
    virtual HttpDictionary& Headers() = 0;
    virtual std::shared_ptr<IHttpGetRequest> Get(const std::string& url) = 0;
    virtual std::shared_ptr<IHttpPostRequest> Post(const std::string& url, std::string postData) = 0;
    virtual std::shared_ptr<IHttpDownloadFileRequest> DownloadFile(const std::string& url, std::string outputPath) = 0;
};

}  // namespace Modules::Http
