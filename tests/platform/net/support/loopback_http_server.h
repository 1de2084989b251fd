#pragma once
// A tiny HTTP/1.0 server on 127.0.0.1 for tests: each path answers a fixed reply; a reply can
// also stall (accept, then send nothing until the server stops) or lie about its length.
// Connections are served on their own threads; the destructor stops and joins everything.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bb::testing {

struct HttpReply {
    HttpReply(int status = 200, std::string body = {}) : status(status), body(std::move(body)) {}
    HttpReply& WithoutLength() {
        sendLength = false;
        return *this;
    }
    HttpReply& Stalling() {
        stall = true;
        return *this;
    }
    HttpReply& WithHeader(std::string line) {
        extraHeaders += line + "\r\n";
        return *this;
    }

    int status;
    std::string body;
    std::string contentType = "application/octet-stream";
    bool sendLength = true;    // false: no Content-Length, the body ends when the socket closes
    bool stall = false;        // send nothing until the server stops
    std::string extraHeaders;  // raw header lines, each ending in \r\n
};

class LoopbackHttpServer {
  public:
    explicit LoopbackHttpServer(std::map<std::string, HttpReply> routes);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const { return _port; }
    std::string Url(const std::string& path) const;
    // Requests seen so far (request paths, in arrival order).
    std::vector<std::string> Requests() const;

    // A loopback port with nothing listening on it (bound, then closed).
    static int UnusedPort();

  private:
    void AcceptLoop();
    void Serve(int client);

    std::map<std::string, HttpReply> _routes;
    int _listen = -1;
    int _wake[2] = {-1, -1};  // written to on stop; every poll watches the read end
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::thread _acceptor;
    mutable std::mutex _mutex;
    std::vector<std::thread> _workers;
    std::vector<std::string> _requests;
};

}  // namespace bb::testing
