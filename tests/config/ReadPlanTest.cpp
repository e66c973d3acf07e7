/*
 * Checks the memory reads that a configuration read sends, and how their answers become a
 * document. BuildReadPlan gives one step per memory block: the header first, then each ticked
 * section in a fixed order, each step with its payload. PlanReads turns that plan into runs,
 * either one per step or merged neighbours. StepData cuts a step's part out of a merged answer,
 * and DecodeBlock or ApplyReadAnswer store it in a ConfigDocument. One test builds a panel memory
 * from a write's frames and checks that reading it gives the written document back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ConfigTestSupport.h"
#include "config/ConfigDocument.h"
#include "config/EventCodes.h"
#include "config/ReadPlan.h"
#include "config/WritePlan.h"
#include "link/FrameCodec.h"
#include "link/Opcodes.h"

namespace quorin::config {
namespace {

using test::Hex;
using test::Repeat;

// Collects the block addresses of up to count steps from index from. It stops at the end of the
// plan, so a request past the end gives a shorter list.
std::vector<std::uint16_t> Addresses(const std::vector<ReadStep>& plan, std::size_t from,
                                     std::size_t count) {
    std::vector<std::uint16_t> out;
    for (std::size_t i = from; i < from + count && i < plan.size(); ++i)
        out.push_back(plan[i].block->address);
    return out;
}

// Index of the first step of the group in a full read.
std::size_t FirstOf(const std::vector<ReadStep>& plan, DataGroup group) {
    for (std::size_t i = 0; i < plan.size(); ++i) {
        if (plan[i].block->group == group)
            return i;
    }
    // plan.size() means no step belongs to the group.
    return plan.size();
}

TEST(ReadPlan, FullReadIs753MemoryReadsInSectionOrder) {
    const auto plan = BuildReadPlan(Selection::All());
    EXPECT_EQ(plan.size(), 753u);

    std::map<int, int> perSection;  // -1: header
    // last starts at -1, so the header's ungrouped steps are allowed only before every section.
    int last = -1;
    for (const ReadStep& s : plan) {
        const int section = s.block->group ? static_cast<int>(*s.block->group) : -1;
        EXPECT_GE(section, last) << s.block->label;  // sections never interleave
        last = section;
        ++perSection[section];
    }
    // The sections add up to the whole plan: 7 + 199 + 11 + 129 + 160 + 32 + 133 + 82 = 753.
    const std::map<int, int> expected = {{-1, 7},  {0, 199}, {1, 11},  {2, 129},
                                         {3, 160}, {4, 32},  {5, 133}, {6, 82}};
    EXPECT_EQ(perSection, expected);
    int events = 0;
    for (const ReadStep& s : plan)
        events += s.block->encoding == BlockEncoding::EventCode ? 1 : 0;
    EXPECT_EQ(events, 87);
}

TEST(ReadPlan, OrderWithinSections) {
    const auto plan = BuildReadPlan(Selection::All());
    // The seven header reads come in this fixed order, not in address order.
    EXPECT_EQ(Addresses(plan, 0, 7),
              (std::vector<std::uint16_t>{0x2000, 0x2010, 0x0880, 0x2450, 0x2070, 0x01F0, 0x2090}));

    // Groups and zones: groups, group names, expander names, zones, zone names, fire-zone lines.
    const std::size_t grzn = FirstOf(plan, DataGroup::GroupsZones);
    // Offsets within the section: 8 groups (0-7), 8 group names (8-15), 7 expander names (16-22),
    // 64 zones (23-86), 64 zone names (87-150) and 48 fire-zone lines (151-198). The last line is
    // at 0x14A0 + 47 * 16 = 0x1790.
    EXPECT_EQ(plan[grzn].block->address, 0x0800);
    EXPECT_EQ(plan[grzn + 8].block->address, 0x1400);
    EXPECT_EQ(plan[grzn + 16].block->address, 0x3E00);
    EXPECT_EQ(plan[grzn + 23].block->address, 0x0400);
    EXPECT_EQ(plan[grzn + 87].block->address, 0x1000);
    EXPECT_EQ(plan[grzn + 151].block->address, 0x14A0);
    EXPECT_EQ(plan[grzn + 198].block->address, 0x1790);

    const std::size_t users = FirstOf(plan, DataGroup::Users);
    // The installer password at 0x00F0 comes before the user records, which follow at 16-byte
    // steps.
    EXPECT_EQ(Addresses(plan, users, 3), (std::vector<std::uint16_t>{0x00F0, 0x0C00, 0x0C10}));

    // Communicator: codes, 87 events, PIN, passwords, Telegram, texts, notifications, network,
    // then the one-byte selections with the air-alert outputs' counts before their times.
    const std::size_t comm = FirstOf(plan, DataGroup::Communicator);
    // Three code blocks come first, then the first of the 87 event blocks at 0x2520. The events
    // fill comm+3 to comm+89.
    EXPECT_EQ(Addresses(plan, comm, 4),
              (std::vector<std::uint16_t>{0x0108, 0x010A, 0x010C, 0x2520}));
    // Index 90 is the first step after the three codes and 87 events.
    EXPECT_EQ(Addresses(plan, comm + 90, 6),
              (std::vector<std::uint16_t>{0x0106, 0x2080, 0x2082, 0x3E70, 0x3EB0, 0x3EF0}));
    // Skipping 6, 11 and 24 more steps reaches the last 29, which close the 160-step section.
    // These are the one-byte selections.
    EXPECT_EQ(Addresses(plan, comm + 96 + 11 + 24, 29),
              (std::vector<std::uint16_t>{
                  0x0388, 0x0330, 0x0350, 0x2490, 0x24B0, 0x0380, 0x0384, 0x1488, 0x037C, 0x037E,
                  0x01FC, 0x00DC, 0x01FF, 0x010F, 0x00D9, 0x00DA, 0x00DB, 0x0370, 0x0373, 0x0376,
                  0x0379, 0x0371, 0x0372, 0x0374, 0x0375, 0x0377, 0x0378, 0x037A, 0x037B}));

    const std::size_t gprs = FirstOf(plan, DataGroup::Gprs);
    // These 32 addresses are the whole GPRS section, in plan order.
    EXPECT_EQ(
        Addresses(plan, gprs, 32),
        (std::vector<std::uint16_t>{
            0x0101, 0x0104, 0x0005, 0x0100, 0x010E, 0x0105, 0x0110, 0x01B0, 0x01C0, 0x0130, 0x01D0,
            0x01E0, 0x0200, 0x0230, 0x0260, 0x0206, 0x0236, 0x0266, 0x0290, 0x02C0, 0x02F0, 0x0296,
            0x02C6, 0x02F6, 0x0156, 0x0176, 0x0196, 0x3900, 0x3930, 0x3960, 0x3990, 0x39C0}));

    const std::size_t radio = FirstOf(plan, DataGroup::Wireless);
    // Steps 128 to 132 are the last five of the 133-step wireless section: one-byte settings in
    // address order.
    EXPECT_EQ(Addresses(plan, radio + 128, 5),
              (std::vector<std::uint16_t>{0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4}));

    const std::size_t other = FirstOf(plan, DataGroup::Other);
    EXPECT_EQ(Addresses(plan, other, 9),
              (std::vector<std::uint16_t>{0x00D2, 0x0003, 0x0004, 0x00D4, 0x00D3, 0x00D7, 0x20A0,
                                          0x20B0, 0x2400}));
    EXPECT_EQ(Addresses(plan, other + 22, 5),
              (std::vector<std::uint16_t>{0x2410, 0x2418, 0x2420, 0x2428, 0x2430}));
    EXPECT_EQ(Addresses(plan, other + 46, 20),
              (std::vector<std::uint16_t>{0x00D0, 0x00EE, 0x00EF, 0x1480, 0x1481, 0x1482, 0x1483,
                                          0x1484, 0x1485, 0x1486, 0x1487, 0x00EC, 0x00ED, 0x0009,
                                          0x000A, 0x000B, 0x000C, 0x000D, 0x000E, 0x00D1}));
    // The section's last 16 steps: 32-byte blocks from 0x0A00 to 0x0BE0 at steps of 0x20.
    EXPECT_EQ(Addresses(plan, other + 66, 16),
              (std::vector<std::uint16_t>{0x0A00, 0x0A20, 0x0A40, 0x0A60, 0x0A80, 0x0AA0, 0x0AC0,
                                          0x0AE0, 0x0B00, 0x0B20, 0x0B40, 0x0B60, 0x0B80, 0x0BA0,
                                          0x0BC0, 0x0BE0}));
}

TEST(ReadPlan, Payloads) {
    struct Case {
        std::uint16_t address;
        std::string_view payload;
    };
    // A payload is 000A, one byte count in hex, and a four-digit address. For example, 000A400880
    // reads 0x40 = 64 bytes at 0x0880, and 000A087F78 reads 8 bytes ending at 0x7F80.
    const Case cases[] = {
        {0x0880, "000A400880"}, {0x2000, "000A062000"}, {0x2010, "000A202010"},
        {0x01F0, "000A0C01F0"}, {0x00F0, "000A0F00F0"}, {0x0200, "000A080200"},
        {0x0206, "000A300206"}, {0x3900, "000A303900"}, {0x0156, "000A200156"},
        {0x0388, "000A200388"}, {0x0A00, "000A200A00"}, {0x2088, "000A082088"},
        {0x2400, "000A012400"}, {0x7F78, "000A087F78"}, {0x1488, "000A0C1488"},
    };
    const auto plan = BuildReadPlan(Selection::All());
    for (const Case& c : cases) {
        const auto it = std::find_if(plan.begin(), plan.end(), [&](const ReadStep& s) {
            return s.block->address == c.address;
        });
        ASSERT_NE(it, plan.end()) << std::hex << c.address;
        EXPECT_EQ(it->payload, c.payload);
    }
}

TEST(ReadPlan, OnlyTheTickedGroupsAfterTheHeader) {
    Selection users = Selection::None();
    users.SetTicked(DataGroup::Users, true);
    const auto plan = BuildReadPlan(users);
    // The seven header steps are read even with nothing ticked. Ticking Users adds that section's
    // 129 steps and nothing else.
    ASSERT_EQ(plan.size(), 7u + 129u);
    for (std::size_t i = 7; i < plan.size(); ++i)
        EXPECT_EQ(plan[i].block->group, DataGroup::Users);
    EXPECT_EQ(BuildReadPlan(Selection::None()).size(), 7u);
}

TEST(ReadPlan, AnAnswerFrameIsPlaced) {
    const auto plan = BuildReadPlan(Selection::All());
    const auto step = std::find_if(plan.begin(), plan.end(), [](const ReadStep& s) {
        return s.block->label == "EeAdr_TelegramKey";
    });
    ASSERT_NE(step, plan.end());
    const std::string data = Hex(Repeat("k", 64));
    // An answer frame is 'p', a body of 0000, 0A and the data hex, the body's checksum, and ';'.
    // AnswerData returns just the data hex.
    const std::string body =
        "0000"
        "0A" +
        data;
    const std::string answer = "p" + body + FrameChecksum(body) + ";";
    EXPECT_EQ(AnswerData(answer), data);
    ConfigDocument doc;
    EXPECT_TRUE(ApplyReadAnswer(doc, *step, answer));
    // All 64 bytes are received, but the stored text keeps 63.
    EXPECT_EQ(doc.Text("EeAdr_TelegramKey"), Repeat("k", 63));  // what the write can send

    // An empty string and a frame whose body carries no data bytes both give no data.
    EXPECT_EQ(AnswerData(""), "");
    EXPECT_EQ(AnswerData("p00000A5B;"), "");
}

// A panel memory that a full write filled reads back into the same configuration.
TEST(ReadPlan, WhatAWriteStoresReadsBackUnchanged) {
    ConfigDocument doc;
    for (int r = 1; r <= 3; ++r) {
        for (int z = 1; z <= 16; ++z) {
            std::string line = "Fire r" + std::to_string(r) + " z" + std::to_string(z);
            // Padding each line to 16 characters fills the slot with no stop byte, so the read
            // must take exactly the slot.
            line.resize(16, '.');
            doc.SetText("EeAdr_Zones40Chars_r" + std::to_string(r) + "_Z" + std::to_string(z),
                        line);
        }
    }
    for (int p = 0; p < 4; ++p)
        doc.SetText("EeAdr_Zastavka_" + std::to_string(p), Repeat("5" + std::to_string(p), 128));
    doc.SetText("EeAdr_PassInstalator", "1234567");
    doc.SetText("AdvEdit_SIM_PIN", "0000");
    doc.SetText("EeAdr_NomerObject", "AB1234");
    doc.SetText("ETH_PORT_1", "7755");
    doc.SetText("AdvEdit_Sim1Serv1", "\"TCP\",\"station.example\",5000");
    doc.SetText("AdvEdit_LocalPortSim1Serv1", "1234");
    doc.SetText("AdvEdit_PHONE_OPROS", "380501234567");
    doc.SetText("EeAdr_APN_user_2", "gprs");
    doc.SetIndex("EeAdr_MicrophoneLevel", 12);
    doc.SetIndex("EeAdr_RS485Adr", 7);
    doc.SetIndex("EeAdr_TypeWireless", 2);
    doc.SetChecked("_eee_EnWiFi", true);
    doc.SetChecked("_eee_DisBee_Output", true);
    doc.SetEntry(ArrayId::RAM_ZONES, 0, "0101000100113031300000000000AA00");
    doc.SetEntry(ArrayId::RAM_USERS_TEXT, 3, "Olena");
    ApplyLun9TPreset(doc);

    const WriteBuild build = BuildWriteFrames(doc, Selection::All(), {});
    ASSERT_TRUE(build.ok());
    // A zeroed 0x8000-byte string stands for the panel. Only frames whose payload begins with 000B
    // are applied: a four-digit address and then the bytes in hex. All other frames are skipped.
    std::string memory(0x8000, '\0');
    for (const WriteFrame& f : build.frames) {
        if (f.payload.rfind("000B", 0) != 0)
            continue;
        const auto address = *ParseHexNumber(f.payload.substr(4, 4));
        const std::string bytes = *HexToBytes(f.payload.substr(8));
        memory.replace(address, bytes.size(), bytes);
    }

    ConfigDocument back;  // a different starting point for every field
    // Starting every event at FFFF and every text at "x" makes any field that decoding leaves
    // untouched show as a mismatch.
    for (const EventRow& r : EventRows())
        back.SetEventCode(r.row, "FFFF");
    for (const SettingInfo& s : AllSettings()) {
        if (s.kind == SettingKind::Text)
            back.SetText(s.name, "x");
    }
    // Each step decodes readBytes taken straight from the memory at its address, with no answer
    // frame in between.
    for (const ReadStep& step : BuildReadPlan(Selection::All())) {
        const std::string bytes =
            memory.substr(step.block->address, static_cast<std::size_t>(step.block->readBytes));
        EXPECT_TRUE(DecodeBlock(back, *step.block, Hex(bytes))) << step.block->label;
    }

    for (const ArrayInfo& a : AllArrays()) {
        for (int i = 0; i < a.entries; ++i)
            EXPECT_EQ(back.Entry(a.id, i), doc.Entry(a.id, i)) << a.name << i;
    }
    for (const EventRow& r : EventRows())
        EXPECT_EQ(back.EventCode(r.row), doc.EventCode(r.row)) << r.row;
    for (const MemoryBlock& b : AllBlocks()) {
        if (!b.group && b.address != 0x0880)
            continue;  // identity labels: the write never stores them
        for (SettingId id : b.settings) {
            // Steps through the block's setting ids, passing over any that are not valid.
            if (!id.valid())
                continue;
            const SettingInfo& s = Setting(id);
            EXPECT_EQ(back.Text(id), doc.Text(id)) << s.name;
            EXPECT_EQ(back.Index(id), doc.Index(id)) << s.name;
            EXPECT_EQ(back.Checked(id), doc.Checked(id)) << s.name;
        }
    }
    // _fff_SC_none must come back unchecked.
    EXPECT_EQ(back.Checked("_fff_SC_none"), false);
}

// The merged reads cover the same steps in the same order, each step's bytes inside its read.
TEST(ReadPlan, MergedReadsCarryEveryStepInPlanOrder) {
    // Covers both a full plan and a header-only plan, each with both merging modes.
    for (const Selection& selection : {Selection::All(), Selection::None()}) {
        const auto plan = BuildReadPlan(selection);
        for (ReadMerging merging : {ReadMerging::None, ReadMerging::Neighbours}) {
            std::size_t next = 0;
            for (const ReadRun& run : PlanReads(plan, merging)) {
                // Each run stays within the largest memory read and below 0x8000, and its payload
                // is built from its own address and byte count.
                EXPECT_LE(run.bytes, opcode::kMaxMemoryRead) << run.payload;
                EXPECT_LE(run.address + run.bytes, 0x8000) << run.payload;
                EXPECT_EQ(run.payload, MemoryReadPayload(run.address, run.bytes));
                for (const ReadStep& step : run.steps) {
                    ASSERT_LT(next, plan.size());
                    EXPECT_EQ(&step, &plan[next]) << step.block->label;  // a view, in order
                    ++next;
                    EXPECT_GE(step.block->address, run.address) << step.block->label;
                    EXPECT_LE(step.block->address + step.block->readBytes, run.address + run.bytes)
                        << step.block->label;
                }
            }
            // Every step of the plan lies in exactly one run, with none left over.
            EXPECT_EQ(next, plan.size());
        }
    }
}

TEST(ReadPlan, WithoutMergingEveryBlockIsReadByItself) {
    const auto plan = BuildReadPlan(Selection::All());
    const auto runs = PlanReads(plan, ReadMerging::None);
    // Without merging, runs map one to one onto steps and reuse each step's own payload.
    ASSERT_EQ(runs.size(), plan.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].payload, plan[i].payload);
        EXPECT_EQ(runs[i].steps.size(), 1u);
    }
}

TEST(ReadPlan, AFullReadMergedTakesAtMost220Reads) {
    const auto plan = BuildReadPlan(Selection::All());
    const auto runs = PlanReads(plan, ReadMerging::Neighbours);
    EXPECT_LE(runs.size(), 220u);
    // Neighbours of a section go together: the first four zone records are one read.
    const auto zone = std::find_if(runs.begin(), runs.end(), [](const ReadRun& r) {
        return r.steps.front().block->array == ArrayId::RAM_ZONES &&
               r.steps.front().block->encoding == BlockEncoding::Record;
    });
    ASSERT_NE(zone, runs.end());
    // 000A400400 reads 0x40 = 64 bytes at 0x0400: four 16-byte zone records.
    EXPECT_EQ(zone->payload, "000A400400");
    EXPECT_EQ(zone->steps.size(), 4u);
    // The schedules at the top of the memory stop at its end.
    EXPECT_EQ(std::count_if(runs.begin(), runs.end(),
                            [](const ReadRun& r) { return r.address >= 0x7F00; }),
              2);
}

TEST(ReadPlan, AStepIsDecodedFromItsSliceOfTheMergedAnswer) {
    // Display texts of 16 characters without a stop byte side by side: none takes a byte of
    // its neighbour, and the last one never reaches past its block.
    const auto plan = BuildReadPlan(Selection::All());
    const auto runs = PlanReads(plan, ReadMerging::Neighbours);
    const auto run = std::find_if(runs.begin(), runs.end(), [](const ReadRun& r) {
        return r.steps.front().block->label == "EeAdr_Zones40Chars_r1_Z1";
    });
    ASSERT_NE(run, runs.end());
    ASSERT_EQ(run->steps.size(), 4u);
    std::string memory;
    // Letters cycling every 23 bytes keep neighbouring 16-byte slots different and contain no stop
    // byte.
    for (int i = 0; i < run->bytes; ++i)
        memory.push_back(static_cast<char>('A' + i % 23));
    const std::string data = Hex(memory);
    ConfigDocument doc;
    // StepData cuts each step's hex out of the run's answer by the step's offset from the run's
    // address.
    for (const ReadStep& step : run->steps)
        EXPECT_TRUE(DecodeBlock(doc, *step.block, StepData(*run, step, data)));
    for (int z = 1; z <= 4; ++z) {
        EXPECT_EQ(doc.Text("EeAdr_Zones40Chars_r1_Z" + std::to_string(z)),
                  memory.substr(16 * static_cast<std::size_t>(z - 1), 16))
            << z;
    }
    // An answer cut short leaves the steps past its end nothing.
    EXPECT_EQ(StepData(*run, run->steps[2], data.substr(0, 64)), "");
    // Forty-eight hex digits are 24 bytes. Step 1 covers bytes 16 to 31, so it gets only bytes 16
    // to 23, which is hex from 32 to 47.
    EXPECT_EQ(StepData(*run, run->steps[1], data.substr(0, 48)), data.substr(32, 16));
}

}  // namespace
}  // namespace quorin::config
