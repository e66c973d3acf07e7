// The identity labels from the header blocks, against scripted panel answers.

#include <gtest/gtest.h>

#include "../support/RecordingHost.h"
#include "../support/ScriptedTransport.h"
#include "common/HexText.h"
#include "config/DeviceIdentity.h"
#include "link/FrameCodec.h"

namespace quorin::config {
namespace {

using test::RecordingHost;
using test::ScriptedTransport;

TEST(DeviceIdentity, LabelsFromTheHeaderBlocks) {
    RecordingHost host;
    ScriptedTransport port;
    // The classic timing reads block by block, one scripted answer each (the fast timing merges
    // the same blocks as the configuration read does; the end-to-end tests read those).
    LinkSettings settings;
    settings.timing.profile = TimingProfile::Classic;
    LinkSession link(host, settings);
    link.UseTransport(&port);
    ASSERT_EQ(link.exchange().BeginOperation(7), OperationStatus::Done);
    const auto block = [](const std::string& bytes, std::size_t length) {
        std::string hex = BytesToHex(bytes);
        hex.resize(length * 2, '0');
        return BuildFrame("00000A" + hex);
    };
    port.script(
        {BuildFrame("00000A"
                    "090625143005")});
    port.script({block("WS-7/ivan", 32)});
    port.script({block("note", 64)});
    port.script({block("Lviv", 64)});
    port.script({block("356938035643809", 16)});
    port.script({BuildFrame("00000A" + BytesToHex("A1B2C3D4E5F6"))});
    port.script({block("+380501234567", 16)});
    const auto id = ReadIdentity(link);
    ASSERT_TRUE(id);
    EXPECT_EQ(id->dateTime, QString::fromUtf8("Дата/Час: 09.06.25 14:30:05"));
    EXPECT_EQ(id->author, "WS-7/ivan");
    EXPECT_EQ(id->location, "LOC: Lviv");
    EXPECT_EQ(id->imei, "IMEI: 356938035643809");
    EXPECT_EQ(id->mac, "MAC: A1:B2:C3:D4:E5:F6");
    EXPECT_EQ(id->sim, "SIM: +380501234567");
}

}  // namespace
}  // namespace quorin::config
