/*
 * Answers HTTP/1.1 requests on the loopback address, with one thread accepting connections and a
 * further thread for each connection. A connection's thread gathers bytes until a request is
 * whole, records it, runs the handler routed to its path and writes the reply, then reads on from
 * the same socket while both sides want it open. Routes and recorded requests are shared under one
 * mutex; the counters and the stop flag are atomic. Waits for input and reply delays are cut into
 * short steps, so the loops notice a stop soon.
 */
#include "support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>

namespace testsupport {
namespace {

// The cap is on connections over the server's whole life, not on those open at once: the 65th
// accepted socket is closed unanswered.
constexpr int kMaxConnections = 64;
constexpr auto kIdleClose = std::chrono::seconds(5);
constexpr auto kPollStep = std::chrono::milliseconds(20);

// The size check keeps std::equal from reading past the end of b. The casts are needed because
// tolower is undefined for negative values other than EOF, which a plain char may hold.
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 304:
            return "Not Modified";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

// send may take just part of the data, so the loop goes on from the first unsent byte.
// MSG_NOSIGNAL turns a write to a closed peer into an error return; without it SIGPIPE would by
// default end the whole test process.
bool SendAll(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Takes the head without its closing blank line. For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and
// 10, so the target is the six characters "/a?x=1", the path "/a" and the query "x=1".
LocalHttpServer::Request ParseHead(const std::string& head) {
    LocalHttpServer::Request req;
    std::vector<std::string> lines;
    // The last line has no line break, so the head's end stands in for it and pos then passes
    // head.size(), which ends the loop. An empty head still gives one empty line, so front() below
    // is valid.
    for (std::size_t pos = 0; pos <= head.size();) {
        auto eol = head.find("\r\n", pos);
        if (eol == std::string::npos) eol = head.size();
        lines.push_back(head.substr(pos, eol - pos));
        pos = eol + 2;
    }
    const std::string& line = lines.front();
    const auto sp1 = line.find(' ');
    const auto sp2 = line.find(' ', sp1 + 1);
    req.method = line.substr(0, sp1);
    req.target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    std::string pathPart = req.target;
    if (auto scheme = pathPart.find("://"); scheme != std::string::npos) {
        const auto slash = pathPart.find('/', scheme + 3);
        pathPart = slash == std::string::npos ? "/" : pathPart.substr(slash);
    }
    const auto q = pathPart.find('?');
    req.path = pathPart.substr(0, q);
    req.query = q == std::string::npos ? "" : pathPart.substr(q + 1);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& h = lines[i];
        if (auto colon = h.find(':'); colon != std::string::npos) {
            std::string value = h.substr(colon + 1);
            // For an empty or all-space value the search gives npos, which min turns into the
            // value's size, so the whole of it is erased.
            value.erase(0, std::min(value.size(), value.find_first_not_of(' ')));
            req.headers.emplace_back(h.substr(0, colon), value);
        }
    }
    return req;
}

}  // namespace

std::string LocalHttpServer::Request::Header(const std::string& name) const {
    for (const auto& [k, v] : headers) {
        if (SameName(k, name)) return v;
    }
    return {};
}

// Binding port 0 lets the system pick a free port, which getsockname reads back. The thread starts
// last because AcceptLoop uses the listening socket at once.
LocalHttpServer::LocalHttpServer(std::chrono::seconds lifetime)
    : deadline_(std::chrono::steady_clock::now() + lifetime) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) throw std::runtime_error("socket failed");
    int yes = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 16) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("bind or listen failed");
    }
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() { Stop(); }

// The exchange lets just the first call do the work, so the destructor may follow an explicit
// Stop. The accept thread is joined first because it alone appends to workers_; after that the
// list can be walked without a lock. The listening socket is closed when no thread polls it any
// more.
void LocalHttpServer::Stop() {
    if (stopping_.exchange(true)) return;
    if (acceptThread_.joinable()) acceptThread_.join();
    for (auto& w : workers_) {
        if (w.joinable()) w.join();
    }
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
}

void LocalHttpServer::Route(const std::string& path, Handler handler) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(handler);
}

std::string LocalHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<LocalHttpServer::Request> LocalHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// The check after the loop gives a zero limit one test, and counts a request that arrives during
// the last sleep.
bool LocalHttpServer::WaitForRequests(std::size_t count, std::chrono::milliseconds limit) const {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        {
            std::lock_guard lock(mutex_);
            if (requests_.size() >= count) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::lock_guard lock(mutex_);
    return requests_.size() >= count;
}

bool LocalHttpServer::WaitForResponses(int count, std::chrono::milliseconds limit) const {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (responsesSent_ < count && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return responsesSent_ >= count;
}

// Passing the deadline ends only the accepting; a connection already open lives on until it
// closes, idles out or the server stops.
void LocalHttpServer::AcceptLoop() {
    while (!stopping_ && std::chrono::steady_clock::now() < deadline_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(kPollStep.count())) <= 0) continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        if (accepted_ >= kMaxConnections) {
            ::close(fd);
            continue;
        }
        const int connection = ++accepted_;
        const int open = ++open_;
        int seen = maxOpen_;
        // A failed exchange loads the current maximum into seen, so the loop ends once open is
        // stored or a value at least as high is there.
        while (open > seen && !maxOpen_.compare_exchange_weak(seen, open)) {
        }
        workers_.emplace_back([this, fd, connection] { Serve(fd, connection); });
    }
}

// The request is recorded before its handler runs, so WaitForRequests can return while the answer
// is still being made. The handler is copied and called outside the lock; a slow one doesn't hold
// up other connections, and it may call Route or Requests itself.
LocalHttpServer::Response LocalHttpServer::Answer(const Request& request) {
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        if (auto it = routes_.find(request.path); it != routes_.end()) handler = it->second;
    }
    if (!handler) return Response(404, "not found");
    return handler(request);
}

void LocalHttpServer::Serve(int fd, int connection) {
    std::string buffer;
    auto lastActivity = std::chrono::steady_clock::now();
    bool keepOpen = true;
    while (keepOpen && !stopping_ && std::chrono::steady_clock::now() - lastActivity < kIdleClose) {
        // Read until a whole request (head and Content-Length body) is in.
        const auto headEnd = buffer.find("\r\n\r\n");
        Request req;
        std::size_t need = std::string::npos;
        if (headEnd != std::string::npos) {
            req = ParseHead(buffer.substr(0, headEnd));
            const std::string length = req.Header("Content-Length");
            // The blank line takes 4 bytes: with headEnd at 40 and a Content-Length of 5, need is
            // 49 and the body is bytes 44 to 48.
            need = headEnd + 4 + (length.empty() ? 0 : std::stoul(length));
        }
        if (need == std::string::npos || buffer.size() < need) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(kPollStep.count())) <= 0) continue;
            char chunk[4096];
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            buffer.append(chunk, static_cast<std::size_t>(n));
            lastActivity = std::chrono::steady_clock::now();
            continue;
        }
        req.connection = connection;
        req.body = buffer.substr(headEnd + 4, need - headEnd - 4);
        // Bytes past need stay in the buffer as the start of the next request, so a client may
        // send several without waiting.
        buffer.erase(0, need);
        if (SameName(req.Header("Connection"), "close")) keepOpen = false;

        Response res = Answer(req);
        // A delay of 50 ms is slept as 20, 20 and 10, with the stop flag tested before each step.
        for (auto waited = std::chrono::milliseconds(0); waited < res.delay && !stopping_; waited += kPollStep) {
            std::this_thread::sleep_for(std::min(kPollStep, res.delay - waited));
        }
        if (res.dropConnection || stopping_) break;
        std::string out = "HTTP/1.1 " + std::to_string(res.status) + " " + Reason(res.status) + "\r\n";
        bool hasLength = false;
        bool saysClose = false;
        for (const auto& [k, v] : res.headers) {
            out += k + ": " + v + "\r\n";
            if (SameName(k, "Connection") && SameName(v, "close")) saysClose = true;
            if (SameName(k, "Content-Length")) hasLength = true;
        }
        // A client reads no body after these replies, so body bytes sent here would be taken for
        // the start of the next reply.
        const bool noBody = res.status == 204 || res.status == 304 || req.method == "HEAD";
        if (!hasLength && !noBody) {
            // A 5-byte body to be truncated is declared as 105 bytes, and the break after sending
            // closes the socket with 100 still owed. A Content-Length given by the handler is left
            // alone.
            out += "Content-Length: " + std::to_string(res.body.size() + (res.truncateBody ? 100 : 0)) + "\r\n";
        }
        if (!keepOpen && !saysClose) out += "Connection: close\r\n";
        if (saysClose) keepOpen = false;
        out += "\r\n";
        if (!noBody) out += res.body;
        if (!SendAll(fd, out) || res.truncateBody) break;
        // Dropped, truncated and failed replies leave the loop before this, so WaitForResponses
        // does not count them.
        ++responsesSent_;
        lastActivity = std::chrono::steady_clock::now();
    }
    ::close(fd);
    --open_;
}

}  // namespace testsupport
