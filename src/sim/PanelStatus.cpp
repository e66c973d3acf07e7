/*
 * Models the panel's live state as its status block shows it: supply and modem bytes, outputs,
 * group states, zone measurements and states, two fault bytes and a count of events waiting.
 * Keypad keys go to PressKey, which buffers digits and on # checks the code, arming or disarming
 * group 1; the letter keys raise an alarm or toggle outputs. putInService turns the bench state
 * into a site with an armed group, an open loop and a monitoring-station fault. Block lays all of
 * it out at fixed offsets in kBlockSize bytes.
 */
#include "PanelStatus.h"

namespace quorin::sim {

namespace {

// Bits of a group byte, a zone byte, the outputs byte and the low fault byte; a used, armed group
// is 0x01 | 0x04 = 0x05.
constexpr std::uint8_t kGroupUsed = 0x01;
constexpr std::uint8_t kGroupArmed = 0x04;
constexpr std::uint8_t kGroupAlarm = 0x10;
constexpr std::uint8_t kGroupNotReady = 0x80;
constexpr std::uint8_t kZoneArmed = 0x01;
constexpr std::uint8_t kZoneAlarm = 0x04;
constexpr std::uint8_t kZoneBreak = 0x20;
constexpr std::uint8_t kOutputBell = 0x01;
constexpr std::uint8_t kOutputArmedLed = 0x40;          // output 7, "PGM7 (LED)"
constexpr std::uint8_t kFaultMonitoringStation = 0x08;  // "04 - CMS"
constexpr std::uint8_t kFaultKeypadTamper = 0x80;
// Three wrong codes in a row set the keypad tamper fault; only the last eight digits typed are
// kept.
constexpr int kWrongCodesForTamper = 3;
constexpr std::size_t kMaxCodeDigits = 8;

constexpr std::uint8_t kKeyHash = 0x0A;
constexpr std::uint8_t kKeyStar = 0x0B;
constexpr std::uint8_t kKeyA = 0x1C;
constexpr std::uint8_t kKeyB = 0x1D;
constexpr std::uint8_t kKeyC = 0x1F;
constexpr std::uint8_t kKeyD = 0x1E;

// Loop measurements of the eight zones in use, in the normal range of a 2.2 kOhm end-of-line.
constexpr std::uint8_t kNormalLoops[8] = {118, 121, 117, 120, 119, 122, 118, 116};

// The third group of a site in service: zone 9's loop is open (the converter reads its top),
// zones 10-12 are normal.
constexpr int kBrokenZone = 9;
constexpr std::uint8_t kThirdGroupLoops[4] = {255, 119, 121, 117};
constexpr int kEventsQueuedInService = 3;

}  // namespace

PanelStatus::PanelStatus(std::string installerPassword)
    : installerPassword_(std::move(installerPassword)) {
    // Only groups 1 and 2 are marked used at first, and only the first eight zones get normal
    // measurements.
    groups_[0] = kGroupUsed;
    groups_[1] = kGroupUsed;
    for (std::size_t z = 0; z < std::size(kNormalLoops); ++z)
        measurements_[z] = kNormalLoops[z];
}

void PanelStatus::putInService() {
    // Arms group 2, which also lights the armed LED output, then marks group 3 used but not ready;
    // its first loop reads 255.
    arm(2);
    groups_[2] = kGroupUsed | kGroupNotReady;
    for (std::size_t i = 0; i < std::size(kThirdGroupLoops); ++i)
        measurements_[2 * kZonesPerGroup + i] = kThirdGroupLoops[i];
    // Zone 9's state is replaced, not ORed, so it holds only the break bit.
    zoneStates_[kBrokenZone - 1] = kZoneBreak;
    faultsLow_ |= kFaultMonitoringStation;
    // The count is replaced, dropping any events the keypad queued before.
    eventsWaiting_ = kEventsQueuedInService;
}

std::string PanelStatus::Block() const {
    std::string block(kBlockSize, '\0');
    const auto put = [&block](std::size_t at, std::uint8_t value) {
        block[at] = static_cast<char>(value);
    };
    put(0, voltage_);
    put(1, battery_);
    put(2, modem_);
    // The count can grow past a byte, so it saturates: 300 waiting events report 255.
    put(4, static_cast<std::uint8_t>(eventsWaiting_ > 255 ? 255 : eventsWaiting_));
    put(5, outputs_);
    // Groups from offset 6, measurements from 14 and zone states from 80; 64 measurements end at
    // 14 + 64 = 78, where the fault bytes sit.
    for (std::size_t g = 0; g < groups_.size(); ++g)
        put(6 + g, groups_[g]);
    for (std::size_t z = 0; z < measurements_.size(); ++z) {
        put(14 + z, measurements_[z]);
        put(80 + z, zoneStates_[z]);
    }
    put(78, faultsHigh_);
    put(79, faultsLow_);
    return block;
}

void PanelStatus::PressKey(std::uint8_t code) {
    // Typing 123456789 leaves "23456789": the oldest digit drops out.
    if (code <= 9) {
        entry_.push_back(static_cast<char>('0' + code));
        if (entry_.size() > kMaxCodeDigits)
            entry_.erase(0, entry_.size() - kMaxCodeDigits);
        return;
    }
    switch (code) {
        case kKeyStar:
            entry_.clear();
            break;
        case kKeyHash:
            enterCode();
            break;
        case kKeyA:
            // Key A puts group 1 in alarm, sounds the bell and queues an event without arming.
            groups_[0] |= kGroupAlarm;
            outputs_ |= kOutputBell;
            ++eventsWaiting_;
            break;
        case kKeyB:
            // B, C and D each toggle one output bit: 0x10, 0x20 and 0x80.
            outputs_ ^= 0x10;
            break;
        case kKeyC:
            outputs_ ^= 0x20;
            break;
        case kKeyD:
            outputs_ ^= 0x80;
            break;
        default:
            break;  // a key the panel has no use for
    }
}

void PanelStatus::enterCode() {
    // An empty installer password never matches, so an empty entry cannot pass as it.
    const bool right =
        entry_ == kUserCode || (!installerPassword_.empty() && entry_ == installerPassword_);
    entry_.clear();
    if (!right) {
        // The fault stays set, and the count keeps rising, until a right code clears both.
        if (++wrongCodes_ >= kWrongCodesForTamper)
            faultsLow_ |= kFaultKeypadTamper;
        return;
    }
    wrongCodes_ = 0;
    faultsLow_ &= static_cast<std::uint8_t>(~kFaultKeypadTamper);
    // A right code disarms group 1 when it is armed or in alarm and arms it otherwise; each right
    // code queues one event.
    if ((groups_[0] & (kGroupArmed | kGroupAlarm)) != 0) {
        disarm(1);
    } else {
        arm(1);
    }
    ++eventsWaiting_;
}

void PanelStatus::arm(int group) {
    auto& state = groups_[static_cast<std::size_t>(group - 1)];
    state = kGroupUsed | kGroupArmed;
    // The armed bit is ORed in, so a zone keeps its break bit.
    for (int z = (group - 1) * kZonesPerGroup; z < group * kZonesPerGroup; ++z)
        zoneStates_[static_cast<std::size_t>(z)] |= kZoneArmed;
    outputs_ |= kOutputArmedLed;
}

void PanelStatus::disarm(int group) {
    groups_[static_cast<std::size_t>(group - 1)] = kGroupUsed;
    for (int z = (group - 1) * kZonesPerGroup; z < group * kZonesPerGroup; ++z) {
        zoneStates_[static_cast<std::size_t>(z)] &=
            static_cast<std::uint8_t>(~(kZoneArmed | kZoneAlarm));
    }
    // The bell and the armed LED go off even while another group stays armed.
    outputs_ &= static_cast<std::uint8_t>(~(kOutputBell | kOutputArmedLed));
}

std::uint8_t PanelStatus::measurement(int zone) const {
    // Zones and groups count from 1; anything out of range reads as 0.
    return zone >= 1 && zone <= 64 ? measurements_[static_cast<std::size_t>(zone - 1)] : 0;
}

std::uint8_t PanelStatus::zoneState(int zone) const {
    return zone >= 1 && zone <= 64 ? zoneStates_[static_cast<std::size_t>(zone - 1)] : 0;
}

std::uint8_t PanelStatus::groupState(int group) const {
    return group >= 1 && group <= 8 ? groups_[static_cast<std::size_t>(group - 1)] : 0;
}

}  // namespace quorin::sim
