#pragma once
// The HTTP front: cpp-httplib's server with the caps in front of it (HttpOptions), on threads of
// its own. Every request of every method reaches one handler; every answer carries the security
// headers. A connection over the cap is handed to a refuser that answers 503 and serves nothing
// else, so a burst never queues behind the workers.

#include <functional>
#include <memory>
#include <thread>

#include <QString>

#include "console/HttpOptions.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace quorin::console {

using HttpHandler = std::function<void(const httplib::Request&, httplib::Response&)>;

class HttpFront {
public:
    HttpFront(HttpOptions options, HttpHandler handler);
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // Binds and starts serving; false with the reason.
    bool Start(QString* error);
    void Stop();
    quint16 port() const { return port_; }

private:
    HttpOptions options_;
    HttpHandler handler_;
    std::unique_ptr<httplib::Server> server_;
    std::thread listener_;
    quint16 port_ = 0;
};

}  // namespace quorin::console
