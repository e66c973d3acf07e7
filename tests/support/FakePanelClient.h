#pragma once
// A panel calling in over TCP, written with plain POSIX sockets so that it shares nothing with
// the server under test. It answers each ";"-terminated request through a callback on its own
// thread.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quorin::test {

class FakePanelClient {
public:
    // Returns the chunks to send back for one request (an empty vector: silence).
    using Responder = std::function<std::vector<std::string>(const std::string& request)>;

    // Connects at once; connected() tells whether the server took the call.
    FakePanelClient(std::uint16_t port, Responder responder) : responder_(std::move(responder)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        if (connected_)
            thread_ = std::thread([this] { run(); });
    }
    ~FakePanelClient() { close(); }

    bool connected() const { return connected_; }
    void close() {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    void send(const std::string& text) { ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL); }
    std::vector<std::string> requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // Whether the server has closed the connection (seen by the reading thread).
    bool closedByServer() const { return closedByServer_; }

private:
    void run() {
        std::string pending;
        char buf[4096];
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) {
                closedByServer_ = true;
                return;
            }
            pending.append(buf, static_cast<std::size_t>(n));
            std::size_t end;
            while ((end = pending.find(';')) != std::string::npos) {
                const std::string request = pending.substr(0, end + 1);
                pending.erase(0, end + 1);
                {
                    std::lock_guard lock(mutex_);
                    requests_.push_back(request);
                }
                for (const std::string& chunk : responder_(request)) {
                    send(chunk);
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            }
        }
    }

    Responder responder_;
    int fd_ = -1;
    bool connected_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<bool> closedByServer_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> requests_;
};

}  // namespace quorin::test
