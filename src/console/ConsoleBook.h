#pragma once
// The book as a console worker uses it: one connection per worker thread (a SiteBook is used on
// the thread that opened it), opened on the worker's first request and kept for its next ones.

#include <memory>
#include <optional>

#include "book/BookLocation.h"
#include "book/JobQueue.h"
#include "book/SiteBook.h"
#include "console/UserStore.h"

namespace quorin::console {

struct ConsoleBook {
    std::unique_ptr<book::SiteBook> book;
    book::JobQueue queue;
    UserStore users;

    explicit ConsoleBook(std::unique_ptr<book::SiteBook> opened)
        : book(std::move(opened)), queue(*book), users(*book) {}
};

// This thread's connection to the book at location; nullptr with the reason when it cannot be
// opened (tried again on the next request).
ConsoleBook* ThreadBook(const book::BookLocation& location, QString* error);

}  // namespace quorin::console
