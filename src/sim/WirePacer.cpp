/*
 * Paces text to a serial line's rate. send releases through the sink only the characters whose 10
 * bits would have arrived since the burst began, sleeps until the next one is due, and remembers
 * when the line becomes free, so a following burst queues behind this one.
 */
#include "WirePacer.h"

#include <algorithm>
#include <thread>

namespace quorin::sim {

namespace {
constexpr long long kNanosPerSecond = 1'000'000'000;
}

WirePacer::Clock::duration WirePacer::wireTime(long long characters) const {
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::nanoseconds(characters * kBitsPerCharacter * kNanosPerSecond / baud_));
}

bool WirePacer::send(std::string_view text, const Sink& sink) {
    // Without a positive baud the whole text goes out in a single sink call.
    if (baud_ <= 0)
        return sink(text);
    // A burst never starts before the previous one has ended, so back-to-back sends keep the exact
    // rate.
    const auto start = std::max(Clock::now(), lineFreeAt_);
    const auto total = static_cast<long long>(text.size());
    long long sent = 0;
    while (sent < total) {
        const auto elapsedNs =
            std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
        // Example at 9600 baud: 5 ms elapsed gives 5,000,000 × 9600 / 10,000,000,000 = 4
        // characters due, capped at the text length.
        const long long due =
            std::min(total, elapsedNs * baud_ / (kBitsPerCharacter * kNanosPerSecond));
        if (due <= sent) {
            std::this_thread::sleep_until(start + wireTime(sent + 1));
            continue;
        }
        if (!sink(text.substr(static_cast<std::size_t>(sent),
                              static_cast<std::size_t>(due - sent)))) {
            return false;
        }
        sent = due;
    }
    lineFreeAt_ = start + wireTime(total);
    return true;
}

}  // namespace quorin::sim
