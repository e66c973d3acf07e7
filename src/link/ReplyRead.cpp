#include "link/ReplyRead.h"

#include <algorithm>

namespace quorin {

using std::chrono::milliseconds;

milliseconds TimeUntil(std::chrono::steady_clock::time_point deadline) {
    return std::max(milliseconds(0),
                    std::chrono::ceil<milliseconds>(deadline - std::chrono::steady_clock::now()));
}

bool EndsWithSemicolon(std::string_view text) {
    return !text.empty() && text.back() == ';';
}

ReplyEnd ReadReply(Transport& transport, std::string& text, const ReplyRule& rule) {
    while (true) {
        if (rule.whole && rule.whole(text))
            return ReplyEnd::Whole;
        if (text.size() > rule.maxLength)
            return ReplyEnd::TooLong;
        if (!transport.isReady())
            return ReplyEnd::LinkLost;
        // Checked before every read, not only when a wait came back empty: a peer that never
        // pauses must not carry the read past its deadline.
        const milliseconds remaining = TimeUntil(rule.deadline);
        if (remaining.count() == 0)
            return ReplyEnd::TimedOut;
        const milliseconds wait = std::min(remaining, rule.slice);
        const bool got = transport.readSome(text, wait);
        // A wait that lasted to the deadline and brought nothing is the end of the read.
        if (!got && wait == remaining)
            return transport.isReady() ? ReplyEnd::TimedOut : ReplyEnd::LinkLost;
        if (rule.between)
            rule.between();
    }
}

}  // namespace quorin
