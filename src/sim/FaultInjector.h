#pragma once
// Link faults of a misbehaving panel or a bad line, applied to the answers of the engine.
// Received frames are numbered from 1; an "every N" fault hits frames N, 2N, 3N...

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace quorin::sim {

struct FaultOptions {
    bool noise = false;        // stray printable characters and a CR LF before each answer
    bool split = false;        // each answer delivered in 2 or 3 pieces
    int dropEvery = 0;         // no answer to every Nth frame
    int corruptEvery = 0;      // wrong checksum in the answer to every Nth frame
    int wrongOpcodeEvery = 0;  // another opcode echoed (checksum right) to every Nth frame
    int stopAckingAt = 0;      // no answers from frame N on
    int disconnectAt = 0;      // the link drops when frame N arrives
    int unpromptedEvery = 0;   // a frame of the panel's own (0x47, 0x48) before every Nth answer
    // Once, at frame N: all input and answers are held for stallMs before frame N is answered,
    // then everything received meanwhile is answered in order (a GPRS link that stalls).
    int stallAt = 0;
    int stallMs = 0;
    int duplicateEvery = 0;  // the answer to every Nth frame is sent twice
    // From frame N on nothing is answered (the panel's programming task hangs); its reports
    // (--unprompted-every, --chatter-ms) still go out.
    int hangAt = 0;
    // A wireless report (0x48) every chatterMs milliseconds, whatever the traffic (the runner
    // sends them; 0 = none).
    int chatterMs = 0;
    std::uint32_t seed = 1;  // noise and split points are random but repeatable
};

class FaultInjector {
public:
    // Bounds of the noise burst before an answer, CR LF not counted.
    static constexpr int kMinNoise = 1;
    static constexpr int kMaxNoise = 8;

    explicit FaultInjector(FaultOptions options = {});

    // Whether the link drops when frame number `frame` arrives; the frame is then lost.
    bool dropsLinkAt(int frame) const;

    // The pieces that carry the answer to frame number `frame` to the peer, in order; empty
    // when the answer is lost (a frame of the panel's own may still go out).
    std::vector<std::string> deliver(int frame, std::string answer);

    // How long the link holds everything before frame number `frame` is answered.
    int stallBefore(int frame) const {
        return options_.stallAt > 0 && frame == options_.stallAt ? options_.stallMs : 0;
    }

    // The next frame the panel sends of its own accord: a touch-memory key and a wireless
    // report (sub-codes 00-03 in turn), alternately.
    std::string unpromptedFrame();
    // The next wireless report (0x48, sub-codes 00-03 in turn): what a panel's radio keeps
    // sending.
    std::string wirelessReport();

    const FaultOptions& options() const { return options_; }

private:
    static bool Hits(int every, int frame) { return every > 0 && frame % every == 0; }
    std::string noise();
    std::vector<std::string> splitUp(const std::string& text);

    FaultOptions options_;
    std::mt19937 random_;
    int unpromptedSent_ = 0;
    int reportsSent_ = 0;
};

}  // namespace quorin::sim
