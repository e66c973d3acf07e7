/*
 * Runs cpp-httplib with a task queue of its own. Connections go to a fixed set of workers while
 * one is free, and the rest go to two refuser threads. A thread_local flag, set in each queue
 * thread's loop, lets the pre-routing handler tell the two apart: a refuser answers 503, and a
 * worker passes the request on to the one handler registered for every method. Start binds on the
 * calling thread before the listener thread runs; Stop stops the server, joins that thread and
 * then frees the server.
 */
#include "HttpFront.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include <httplib.h>

namespace quorin::console {

namespace {

// Connections beyond the workers are answered by these only.
constexpr int kRefusers = 2;

// Set once per queue thread by Work and read by the pre-routing handler running on that same
// thread.
thread_local bool tRefusing = false;

// The workers, with the cap: a connection is taken by a free worker or refused, never queued.
class CappedQueue final : public httplib::TaskQueue {
public:
    explicit CappedQueue(int workers) : capacity_(workers) {
        for (int i = 0; i < workers; ++i)
            threads_.emplace_back([this] { Work(work_, false); });
        for (int i = 0; i < kRefusers; ++i)
            threads_.emplace_back([this] { Work(refused_, true); });
    }

    void enqueue(std::function<void()> fn) override {
        {
            std::lock_guard lock(mutex_);
            // busy_ plus the waiting entries counts every worker already spoken for: with 64
            // workers all serving, the 65th connection goes to refused_ even though nothing is
            // waiting.
            if (busy_ + static_cast<int>(work_.size()) < capacity_)
                work_.push_back(std::move(fn));
            else
                refused_.push_back(std::move(fn));
        }
        // notify_all, because workers and refusers share one condition variable while each waits
        // on a different deque.
        ready_.notify_all();
    }

    void shutdown() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        ready_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }

private:
    void Work(std::deque<std::function<void()>>& queue, bool refuser) {
        tRefusing = refuser;
        for (;;) {
            std::function<void()> fn;
            {
                std::unique_lock lock(mutex_);
                // Stopping does not end a thread that still has entries: it keeps serving its
                // deque and returns only once that deque is empty.
                ready_.wait(lock, [&] { return stopping_ || !queue.empty(); });
                if (queue.empty())
                    return;  // stopping, and nothing left to close
                fn = std::move(queue.front());
                queue.pop_front();
                // busy_ rises under the same lock that pops, so enqueue never sees a taken
                // connection as neither waiting nor busy.
                if (!refuser)
                    ++busy_;
            }
            // Runs outside the lock so other threads can take and enqueue connections meanwhile.
            fn();  // serves the connection and closes it
            if (!refuser) {
                std::lock_guard lock(mutex_);
                --busy_;
            }
        }
    }

    const int capacity_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> work_;
    std::deque<std::function<void()>> refused_;
    std::vector<std::thread> threads_;
    int busy_ = 0;
    bool stopping_ = false;
};

void SecurityHeaders(httplib::Response& res) {
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("Referrer-Policy", "no-referrer");
    res.set_header("X-Frame-Options", "DENY");
    res.set_header("Content-Security-Policy",
                   "default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self' data:; "
                   "object-src 'none'; base-uri 'none'; form-action 'self'; "
                   "frame-ancestors 'none'");
}

void Busy(httplib::Response& res) {
    res.status = 503;
    res.set_header("Retry-After", "1");
    res.set_content(R"({"error":"busy","message":"too many connections"})", "application/json");
}

}  // namespace

HttpFront::HttpFront(HttpOptions options, HttpHandler handler)
    : options_(std::move(options)), handler_(std::move(handler)) {}

HttpFront::~HttpFront() {
    Stop();
}

bool HttpFront::Start(QString* error) {
    server_ = std::make_unique<httplib::Server>();
    httplib::Server& s = *server_;
    const int workers = options_.maxConnections;
    s.new_task_queue = [workers] { return new CappedQueue(workers); };
    // Headers and body go out as separate writes: without this, Nagle's algorithm holds the
    // second for the client's delayed acknowledgement (40 ms on every answer).
    s.set_tcp_nodelay(true);
    s.set_payload_max_length(options_.maxBodyBytes);
    s.set_read_timeout(options_.readTimeoutSeconds, 0);
    s.set_write_timeout(options_.writeTimeoutSeconds, 0);
    s.set_keep_alive_timeout(options_.keepAliveSeconds);
    s.set_keep_alive_max_count(static_cast<size_t>(options_.keepAliveRequests));
    s.set_pre_routing_handler([](const httplib::Request&, httplib::Response& res) {
        SecurityHeaders(res);
        // On a worker the request goes on to the routes; on a refuser it is answered by Busy and
        // never reaches the handler.
        if (!tRefusing)
            return httplib::Server::HandlerResponse::Unhandled;
        Busy(res);
        return httplib::Server::HandlerResponse::Handled;
    });
    // A body over the cap, a malformed request: answered in the API's own form.
    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        SecurityHeaders(res);
        // httplib has set 413 for a body over maxBodyBytes; other errors keep a body already set,
        // and otherwise get the generic one.
        if (res.status == 413)
            res.set_content(R"({"error":"too_large","message":"the request is too large"})",
                            "application/json");
        else if (res.body.empty())
            res.set_content(R"({"error":"bad_request","message":"not a request"})",
                            "application/json");
    });
    const auto all = [this](const httplib::Request& req, httplib::Response& res) {
        handler_(req, res);
    };
    // One catch-all pattern per method sends every path to the single handler, which does its own
    // routing.
    s.Get(".*", all);
    s.Post(".*", all);
    s.Put(".*", all);
    s.Patch(".*", all);
    s.Delete(".*", all);
    const std::string host = options_.address.toStdString();
    // Port 0: the system's choice (tests and the bench).
    const int bound = options_.port == 0
                          ? s.bind_to_any_port(host)
                          : (s.bind_to_port(host, options_.port) ? options_.port : -1);
    // bind_to_any_port gives the chosen port or a negative value; a fixed port that binds is
    // returned as itself, and one that fails becomes -1.
    if (bound <= 0) {
        *error = QStringLiteral("console: cannot listen on %1:%2")
                     .arg(options_.address)
                     .arg(options_.port);
        return false;
    }
    port_ = static_cast<quint16>(bound);
    // Binding happened on this thread, so port_ is known before Start returns; only the accept
    // loop runs on listener_.
    listener_ = std::thread([this] { server_->listen_after_bind(); });
    return true;
}

void HttpFront::Stop() {
    if (server_ != nullptr)
        server_->stop();
    // stop() makes listen_after_bind return so the join can finish; the server is freed only after
    // its thread has ended.
    if (listener_.joinable())
        listener_.join();
    server_.reset();
}

}  // namespace quorin::console
