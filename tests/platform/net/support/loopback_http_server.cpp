/*
 * Serves canned HTTP replies over loopback TCP with blocking sockets and one thread per
 * connection. The constructor opens the listening socket and starts the accept thread, which hands
 * each accepted client to a worker that reads the request, records its path and sends the matching
 * route's reply. Waits for input go through a poll that also watches a pipe, so one byte written
 * by the destructor wakes them all. The mutex guards the worker and request lists; the routes are
 * only read once the threads run.
 */
#include "loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace bb::testing {
namespace {

// Waits until `fd` is readable or the server stops; false on stop or error.
bool WaitReadable(int fd, int wakeFd) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    while (true) {
        int rc = poll(fds, 2, -1);
        if (rc < 0 && errno == EINTR)
            continue;
        if (rc <= 0)
            return false;
        // The stop signal is checked first, so a stop wins even when data is waiting too. Error
        // and hang-up flags on fd also count as readable, which leaves the following accept or
        // recv to report them.
        if (fds[1].revents != 0)
            return false;
        return fds[0].revents != 0;
    }
}

void SendAll(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; a SIGPIPE would
        // by default end the whole test process.
        ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;  // the client went away (e.g. it hit its size cap)
        sent += static_cast<std::size_t>(n);
    }
}

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        default:
            return "Status";
    }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(std::map<std::string, HttpReply> routes)
    : _routes(std::move(routes)) {
    if (pipe(_wake) != 0)
        throw std::runtime_error("pipe failed");
    _listen = socket(AF_INET, SOCK_STREAM, 0);
    if (_listen < 0)
        throw std::runtime_error("socket failed");
    int one = 1;
    setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(_listen, 16) != 0) {
        throw std::runtime_error("bind/listen on 127.0.0.1 failed");
    }
    socklen_t len = sizeof addr;
    getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    _port = ntohs(addr.sin_port);
    // Started last, since the loop uses _listen and _wake at once. Clients can connect before it
    // runs, because listen already queues them.
    _acceptor = std::thread([this] { AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    _stopping = true;
    // Nobody reads this byte, so the pipe stays readable and wakes every current and later poll.
    char byte = 1;
    (void)!write(_wake[1], &byte, 1);
    // Once the accept thread has ended, no worker can be added. The list is then moved out under
    // the lock but joined without it, because a worker may still need _mutex to record its path
    // and would deadlock otherwise.
    _acceptor.join();
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(_mutex);
        workers.swap(_workers);
    }
    for (auto& w : workers)
        w.join();
    close(_listen);
    close(_wake[0]);
    close(_wake[1]);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

std::vector<std::string> LoopbackHttpServer::Requests() const {
    std::lock_guard lock(_mutex);
    return _requests;
}

int LoopbackHttpServer::UnusedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    int port = ntohs(addr.sin_port);
    close(fd);  // never listened on: connecting is refused
    return port;
}

void LoopbackHttpServer::AcceptLoop() {
    while (WaitReadable(_listen, _wake[0])) {
        int client = accept(_listen, nullptr, nullptr);
        if (client < 0)
            continue;
        std::lock_guard lock(_mutex);
        _workers.emplace_back([this, client] { Serve(client); });
    }
}

void LoopbackHttpServer::Serve(int client) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        if (!WaitReadable(client, _wake[0]))
            break;
        ssize_t n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    std::string path;
    auto firstSpace = request.find(' ');
    auto secondSpace = request.find(' ', firstSpace + 1);
    // For GET /a.png HTTP/1.1 the spaces are at 3 and 10, so substr(4, 6) gives /a.png. With no
    // space at all, npos + 1 wraps to 0, the second search fails as well and the path stays empty.
    if (firstSpace != std::string::npos && secondSpace != std::string::npos) {
        path = request.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    }
    {
        std::lock_guard lock(_mutex);
        _requests.push_back(path);
    }
    auto it = _routes.find(path);
    HttpReply reply = it != _routes.end() ? it->second : HttpReply(404, "not found");
    if (reply.stall) {
        // Hold the connection open, silent, until the client gives up or the server stops.
        while (WaitReadable(client, _wake[0])) {
            if (recv(client, buffer, sizeof buffer, 0) <= 0)
                break;
        }
        close(client);
        return;
    }
    std::string head = "HTTP/1.0 " + std::to_string(reply.status) + " " + Reason(reply.status) +
                       "\r\nContent-Type: " + reply.contentType + "\r\n";
    if (reply.sendLength)
        head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    head += reply.extraHeaders + "Connection: close\r\n\r\n";
    SendAll(client, head);
    SendAll(client, reply.body);
    shutdown(client, SHUT_WR);
    close(client);
}

}  // namespace bb::testing
