#pragma once
// The virtual panel's live state, as the monitor's status request reads it, and its keypad.
//
// A small site: groups 1 and 2 in use, zones 1-4 in group 1 and zones 5-8 in group 2 with their
// loops in the normal range, the others unused; mains at 13.6 V, battery 90 %, SIM 1 with GPRS
// open and signal 3 of 4.
//
// Keys of the remote keypad act as on the panel's own keypad:
//   digits        collect a code (the last eight digits count); "*" clears it
//   "#"           the user code 1234 or the installer password arms group 1, or disarms it
//                 (clearing an alarm and the bell); three wrong codes in a row raise the
//                 keypad tamper fault until a right code is entered
//   "A"           panic: group 1 in alarm, the bell on
//   "B", "C", "D" switch outputs 5, 6 and 8 on and off
// Every arming, disarming and alarm adds one event waiting for the monitoring station.
//
// putInService() gives the site the look of one in daily use (demo mode): group 2 armed,
// group 3 not ready with a broken loop on zone 9, the monitoring station not answering and
// events queued for it. Group 1 stays disarmed, so that the keypad arms it as above.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorin::sim {

class PanelStatus {
public:
    static constexpr std::size_t kBlockSize = 144;
    // The status answer: ten characters the configurator does not look at, then the block as
    // raw bytes.
    static constexpr std::string_view kAnswerHead = "p00000E04:";
    static constexpr std::string_view kUserCode = "1234";
    static constexpr int kZonesPerGroup = 4;

    explicit PanelStatus(std::string installerPassword = "580417");

    std::string Block() const;
    std::string Answer() const { return std::string(kAnswerHead) + Block(); }

    void PressKey(std::uint8_t code);

    void putInService();

    // zone 1..64
    std::uint8_t measurement(int zone) const;
    std::uint8_t zoneState(int zone) const;
    // group 1..8
    std::uint8_t groupState(int group) const;
    std::uint8_t outputs() const { return outputs_; }
    std::uint8_t faults() const { return faultsLow_; }
    int eventsWaiting() const { return eventsWaiting_; }

private:
    void enterCode();
    void arm(int group);
    void disarm(int group);

    std::string installerPassword_;
    std::string entry_;
    int wrongCodes_ = 0;
    std::uint8_t voltage_ = 200;  // x 0.068 V
    std::uint8_t battery_ = 9;    // tens of percent
    std::uint8_t modem_ = 0x34;   // signal 3, GPRS open, SIM 1
    int eventsWaiting_ = 0;
    std::uint8_t outputs_ = 0;
    std::array<std::uint8_t, 8> groups_{};
    std::array<std::uint8_t, 64> measurements_{};
    std::array<std::uint8_t, 64> zoneStates_{};
    std::uint8_t faultsHigh_ = 0;
    std::uint8_t faultsLow_ = 0;
};

}  // namespace quorin::sim
