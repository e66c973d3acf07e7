#include "ConsoleBook.h"

namespace quorin::console {

namespace {

// A statement the console runs never holds a worker longer than this.
constexpr int kStatementMs = 10000;
constexpr int kLockMs = 5000;

}  // namespace

ConsoleBook* ThreadBook(const book::BookLocation& location, QString* error) {
    thread_local std::unique_ptr<ConsoleBook> book;
    if (book != nullptr)
        return book.get();
    auto opened = book::SiteBook::Open(location, error);
    if (opened == nullptr)
        return nullptr;
    book = std::make_unique<ConsoleBook>(std::move(opened));
    book->queue.BoundWaits(kStatementMs, kLockMs);
    return book.get();
}

}  // namespace quorin::console
