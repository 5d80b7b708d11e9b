#pragma once
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

// A small HTTP/1.1 server on 127.0.0.1 and an ephemeral port, for tests of
// network code against real sockets. Routes answer by exact path; others get
// 404. Answers can be slow, cut short or missing. Connections are kept alive
// unless either side asks to close. It serves a bounded number of
// connections, closes idle ones after a few seconds, and stops by itself
// when destroyed or after its lifetime.
class LocalHttpServer {
public:
    struct Request {
        std::string method;
        std::string target;  // as sent: "/path?query", or a full URL to a proxy
        std::string path;
        std::string query;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        int connection = 0;  // 1, 2, ... in accept order
        // Empty when absent; names compare without case.
        std::string Header(const std::string& name) const;
    };

    struct Response {
        Response(int status = 200, std::string body = {}, std::vector<std::pair<std::string, std::string>> headers = {})
            : status(status), body(std::move(body)), headers(std::move(headers)) {}
        int status = 200;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        // Waited before answering (in small steps, so a stop is quick).
        std::chrono::milliseconds delay{0};
        // Close the connection without any answer.
        bool dropConnection = false;
        // Declare a longer body than is sent, then close.
        bool truncateBody = false;
    };

    using Handler = std::function<Response(const Request&)>;

    explicit LocalHttpServer(std::chrono::seconds lifetime = std::chrono::seconds(120));
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    void Route(const std::string& path, Handler handler);
    int port() const { return port_; }
    // "http://127.0.0.1:<port>" + path
    std::string Url(const std::string& path = "") const;

    std::vector<Request> Requests() const;
    int connectionsAccepted() const { return accepted_; }
    int maxOpenConnections() const { return maxOpen_; }
    // Blocks (bounded) until `count` requests have arrived.
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds limit = std::chrono::milliseconds(2000)) const;
    // Blocks (bounded) until `count` answers have been sent whole.
    bool WaitForResponses(int count, std::chrono::milliseconds limit = std::chrono::milliseconds(2000)) const;

    void Stop();

private:
    void AcceptLoop();
    void Serve(int fd, int connection);
    Response Answer(const Request& request);

    int listenFd_ = -1;
    int port_ = 0;
    std::chrono::steady_clock::time_point deadline_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> accepted_{0};
    std::atomic<int> open_{0};
    std::atomic<int> maxOpen_{0};
    std::atomic<int> responsesSent_{0};
    mutable std::mutex mutex_;
    std::map<std::string, Handler> routes_;
    std::vector<Request> requests_;
    std::thread acceptThread_;
    std::vector<std::thread> workers_;
};

}  // namespace testsupport
