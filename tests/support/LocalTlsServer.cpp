/*
 * Serves HTTPS on the loopback address from a single thread, one connection after another. The
 * constructor builds the certificate and the listening socket before it starts the thread, which
 * then makes a TLS handshake, reads once and sends a fixed reply for each client. Handshakes and
 * answers are counted apart, so a test can tell a client that refused the certificate from one
 * that went on.
 */
#include "support/LocalTlsServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {
namespace {

// The subject is also the issuer and the certificate is signed with its own key, so no outside
// authority vouches for it. The context keeps its own references to both, which is why they are
// freed here. The caller owns the returned context.
SSL_CTX* SelfSignedContext() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    if (!key || !cert) throw std::runtime_error("cannot make a test certificate");
    // X.509 versions are stored from zero, so 2 means version 3.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Validity starts a minute in the past, so a small clock difference doesn't make the
    // certificate not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (!ctx || SSL_CTX_use_certificate(ctx, cert) != 1 || SSL_CTX_use_PrivateKey(ctx, key) != 1)
        throw std::runtime_error("cannot set up the test TLS context");
    X509_free(cert);
    EVP_PKEY_free(key);
    return ctx;
}

}  // namespace

LocalTlsServer::LocalTlsServer(std::chrono::seconds lifetime) {
    context_ = SelfSignedContext();
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t length = sizeof addr;
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 8) != 0 || ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &length) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this, deadline = std::chrono::steady_clock::now() + lifetime] { Serve(deadline); });
}

// Serve uses both the socket and the context, so they are released only after its thread has been
// joined.
LocalTlsServer::~LocalTlsServer() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    if (listenFd_ >= 0) ::close(listenFd_);
    SSL_CTX_free(static_cast<SSL_CTX*>(context_));
}

std::string LocalTlsServer::Url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalTlsServer::Serve(std::chrono::steady_clock::time_point deadline) {
    // served grows only on an accepted connection, so poll timeouts don't use up the 16.
    for (int served = 0; served < 16 && !stopping_ && std::chrono::steady_clock::now() < deadline;) {
        pollfd waiting{listenFd_, POLLIN, 0};
        if (::poll(&waiting, 1, 50) <= 0) continue;
        int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        ++served;
        // Clients are served in turn and the destructor joins this thread, so a client that
        // connects and says nothing must not block a read for good; each wait on the socket ends
        // after two seconds.
        timeval limit{2, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        SSL* ssl = SSL_new(static_cast<SSL_CTX*>(context_));
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) == 1) {
            ++handshakes_;
            char request[4096];
            if (SSL_read(ssl, request, sizeof request) > 0) {
                const char answer[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
                // The size less one leaves out the literal's closing zero byte, which would exceed
                // the declared Content-Length of 2.
                if (SSL_write(ssl, answer, sizeof answer - 1) > 0) ++answered_;
            }
            SSL_shutdown(ssl);
        }
        SSL_free(ssl);
        ::close(fd);
    }
}

}  // namespace testsupport
