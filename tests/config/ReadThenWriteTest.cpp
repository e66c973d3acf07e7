// Whatever a read brings from a panel goes back unchanged: a blank panel (erased memory, every
// byte FF), a panel fresh from a memory clear and one in service are read, and the write of what
// was read is neither refused nor different from what the panel holds.

#include <gtest/gtest.h>

#include "../support/RecordingHost.h"
#include "common/Cp1251.h"
#include "config/ConfigFile.h"
#include "config/ReadConfiguration.h"
#include "config/SampleConfiguration.h"
#include "config/StandardConfiguration.h"
#include "config/WriteConfiguration.h"
#include "sim/LoopbackTransport.h"

namespace quorin::config {
namespace {

using test::RecordingHost;

const WriteHead kHead{{2025, 3, 5, 9, 7, 2}, "WS-7/ivan"};

struct Bench {
    explicit Bench(sim::PanelMemory memory) : panel({}, {}, std::move(memory)), transport(panel) {
        link.UseTransport(&transport);
    }
    RecordingHost host;
    sim::PanelSession panel;
    sim::LoopbackTransport transport;
    LinkSession link{host, LinkSettings{}};
};

ConfigDocument Standard() {
    return LoadStandardConfiguration(QList<StandardLocation>{}).loaded.document;
}

sim::PanelMemory Erased() {
    sim::PanelMemory memory;
    memory.write(0, std::string(sim::PanelMemory::kSize, '\xFF'));
    return memory;
}

// The panel's memory after the configuration was written into a cleared panel.
sim::PanelMemory Written(const ConfigDocument& doc) {
    Bench bench{sim::PanelMemory::DefaultImage()};
    const WriteResult w = WriteConfiguration(bench.link, doc, Selection::All(), kHead);
    EXPECT_EQ(w.status, OperationStatus::Done) << bench.host.texts().join('\n').toStdString();
    return bench.panel.memory();
}

struct PanelCase {
    const char* name;
    sim::PanelMemory (*memory)();
};

const PanelCase kPanels[] = {
    {"erased, every byte FF", Erased},
    {"cleared, every byte 00", [] { return sim::PanelMemory::DefaultImage(); }},
    {"standard configuration", [] { return Written(Standard()); }},
    {"in service", [] { return Written(SampleConfiguration(Standard())); }},
};

// What a read brings is what the panel holds, and it goes back unchanged. A panel without an
// installer password (erased or cleared memory) reads with none: the write's rule then names
// that field and nothing else, and once the installer has set one the rest goes back as read.
TEST(ReadThenWrite, WhatAReadBringsIsWrittenBackWithoutARefusal) {
    for (const PanelCase& c : kPanels) {
        Bench bench{c.memory()};
        const ReadResult r = ReadConfiguration(bench.link, Standard(), Selection::All());
        ASSERT_EQ(r.status, OperationStatus::Done) << c.name;
        ConfigDocument doc = r.document;

        const WriteBuild build = BuildWriteFrames(doc, Selection::All(), kHead);
        std::string faults;
        for (const WriteFault& f : build.faults) {
            if (f.kind != FaultKind::InstallerPasswordTooShort)
                faults += FaultMessage(f, Language::English) + "\n";
        }
        EXPECT_TRUE(faults.empty()) << c.name << ":\n" << faults;
        if (!build.ok()) {
            ASSERT_EQ(build.faults.size(), 1U) << c.name;
            EXPECT_EQ(build.faults.front().field, "EeAdr_PassInstalator") << c.name;
            EXPECT_EQ(doc.Text("EeAdr_PassInstalator"), "") << c.name;
            doc.SetText("EeAdr_PassInstalator", "2468");
        }

        // Written back, the panel reads as it did.
        const WriteResult w = WriteConfiguration(bench.link, doc, Selection::All(), kHead);
        EXPECT_EQ(w.status, OperationStatus::Done) << c.name;
        const ReadResult again = ReadConfiguration(bench.link, Standard(), Selection::All());
        ASSERT_EQ(again.status, OperationStatus::Done) << c.name;
        for (const SettingInfo& s : AllSettings()) {
            if (s.name == "sLabel1_C_DT" || s.name == "sLabel_C_NAME")
                continue;  // the write's own stamp and author
            EXPECT_EQ(again.document.Text(s.name), doc.Text(s.name)) << c.name << s.name;
            EXPECT_EQ(again.document.Index(s.name), doc.Index(s.name)) << c.name << s.name;
            const SettingId id = *FindSetting(s.name);
            EXPECT_EQ(again.document.PanelByte(id), doc.PanelByte(id)) << c.name << s.name;
        }
    }
}

// A configuration file carried to a panel and read back is the same configuration (the keypad's
// screensaver pictures once came back with a byte more each).
TEST(ReadThenWrite, AFileWrittenAndReadBackKeepsItsScreensaverPictures) {
    const ConfigDocument standard = Standard();
    for (const ConfigDocument& doc : {standard, SampleConfiguration(standard)}) {
        const ConfigDocument file =
            LoadConfigurationBytes(ConfigurationBytes(doc, "05.03.2025", "09:07:02")).document;
        Bench bench{sim::PanelMemory::DefaultImage()};
        const WriteResult w = WriteConfiguration(bench.link, file, Selection::All(), kHead);
        ASSERT_EQ(w.status, OperationStatus::Done);
        const ReadResult r = ReadConfiguration(bench.link, ConfigDocument{}, Selection::All());
        ASSERT_EQ(r.status, OperationStatus::Done);
        for (int p = 0; p < 4; ++p) {
            const std::string name = "EeAdr_Zastavka_" + std::to_string(p);
            EXPECT_EQ(r.document.Text(name), file.Text(name)) << name;
            EXPECT_EQ(r.document.Text(name), standard.Text(name)) << name;
        }
    }
}

}  // namespace
}  // namespace quorin::config
