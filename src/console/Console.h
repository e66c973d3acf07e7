#pragma once
// The office console: the HTTP front, the router that checks who asks before any handler runs,
// the pages, the JSON API and /metrics, over the site book.

#include <memory>

#include <QString>

#include "book/BookLocation.h"
#include "console/HttpOptions.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace quorin::console {

class HttpFront;

class Console {
public:
    Console(book::BookLocation book, HttpOptions options);
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Refuses a non-loopback address unless behind a proxy; binds and serves. False with why.
    bool Start(QString* error);
    void Stop();
    quint16 port() const;

private:
    void Handle(const httplib::Request& req, httplib::Response& res);

    book::BookLocation book_;
    HttpOptions options_;
    std::unique_ptr<HttpFront> front_;
};

}  // namespace quorin::console
