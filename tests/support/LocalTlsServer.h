#pragma once
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace testsupport {

// A TLS server on 127.0.0.1 and an ephemeral port with a self-signed
// certificate made at start (for "127.0.0.1"), answering "200 ok" to any
// request whose handshake completes. A client that verifies its peer must
// refuse it. Serves a bounded number of connections and stops by itself
// when destroyed or after its lifetime.
class LocalTlsServer {
public:
    explicit LocalTlsServer(std::chrono::seconds lifetime = std::chrono::seconds(30));
    ~LocalTlsServer();
    LocalTlsServer(const LocalTlsServer&) = delete;
    LocalTlsServer& operator=(const LocalTlsServer&) = delete;

    // "https://127.0.0.1:<port>" + path
    std::string Url(const std::string& path = "/") const;
    int handshakes() const { return handshakes_; }
    int answered() const { return answered_; }

private:
    void Serve(std::chrono::steady_clock::time_point deadline);

    void* context_ = nullptr;  // SSL_CTX
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> handshakes_{0};
    std::atomic<int> answered_{0};
    std::thread thread_;
};

}  // namespace testsupport
