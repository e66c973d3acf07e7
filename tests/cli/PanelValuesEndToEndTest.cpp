// What `quorin read` gives is what the panel holds, over a real pseudo-terminal against the
// virtual panel as a separate process, for every panel of the table: a write of the changes from
// that read sends no data frame, and one edit changes only that edit's bytes. A panel without an
// installer password refuses the write by naming the field, and sends nothing.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "../config/PanelTable.h"
#include "../support/CliProcess.h"
#include "../support/SimProcess.h"
#include "../support/WriteStamp.h"
#include "config/ConfigFile.h"
#include "config/MemoryBlocks.h"

namespace {

using quorin::test::CliRun;
using quorin::test::PanelRow;
using quorin::test::SimProcess;

CliRun Quorin(const QStringList& args) {
    return quorin::test::RunProgram(QStringLiteral(QUORIN_CLI_PATH), args);
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// In the date stamp's or the author's room, which every write fills anew.
bool InHead(int address) {
    bool inside = false;
    quorin::test::ForEachWriteStamp(
        [&](int at, int size) { inside = inside || (address >= at && address < at + size); });
    return inside;
}

// Addresses whose byte differs, the write's stamp and author aside.
std::vector<int> Changed(const QByteArray& before, const QByteArray& after) {
    std::vector<int> changed;
    for (int i = 0; i < before.size() && i < after.size(); ++i) {
        if (before[i] != after[i] && !InHead(i))
            changed.push_back(i);
    }
    return changed;
}

// The bytes a block of the setting may write.
std::pair<int, int> BlockRange(std::string_view setting) {
    for (const quorin::config::MemoryBlock& b : quorin::config::AllBlocks()) {
        if (b.label == setting)
            return {b.address, b.address + b.writeBytes};
    }
    return {0, 0};
}

class PanelValues : public ::testing::TestWithParam<PanelRow> {
protected:
    void SetUp() override {
        memory = dir.filePath(QStringLiteral("panel.mem"));
        ASSERT_TRUE(WriteAll(memory, QByteArray::fromStdString(GetParam().memory)));
        ASSERT_TRUE(panel.startPty(QStringLiteral(QUORIN_SIM_PATH),
                                   dir.filePath(QStringLiteral("panel")),
                                   QStringList{QStringLiteral("--memory"), memory}));
    }
    QStringList port() const { return {QStringLiteral("--port"), panel.path()}; }
    QString file(const char* name) const { return dir.filePath(QLatin1String(name)); }

    QTemporaryDir dir;
    SimProcess panel;
    QString memory;
};

TEST_P(PanelValues, AWriteOfTheChangesSendsOnlyWhatWasEdited) {
    const PanelRow& row = GetParam();
    const QString read = file("read.zor");
    const CliRun r = Quorin(port() + QStringList{"read", "-o", read});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    // No edit: nothing but the head goes (or, without a password, nothing at all).
    const QByteArray before = ReadAll(memory);
    // (The file then records the panel after the write: the base of the next one.)
    const CliRun same =
        Quorin(port() + QStringList{"write", read, "--changes-from", read, "--save-base"});
    if (row.password) {
        ASSERT_EQ(same.exitCode, 0) << same.err.toStdString();
        EXPECT_TRUE(same.err.contains(QStringLiteral("4 frames written")))
            << same.err.toStdString();
    } else {
        EXPECT_NE(same.exitCode, 0);
        EXPECT_TRUE(same.err.contains(QString::fromUtf8("Занадто маленький пароль установщика!")))
            << same.err.toStdString();
        EXPECT_TRUE(same.err.contains(QStringLiteral("EeAdr_PassInstalator")))
            << same.err.toStdString();
        EXPECT_EQ(ReadAll(memory), before);
    }
    EXPECT_TRUE(Changed(before, ReadAll(memory)).empty());

    // One edit: the object number, or the password a panel without one needs.
    const QString base = file("base.zor");
    ASSERT_TRUE(QFile::copy(read, base));
    auto loaded = quorin::config::LoadConfigurationFile(read.toStdString());
    ASSERT_TRUE(loaded);
    const char* setting = row.password ? "EeAdr_NomerObject" : "EeAdr_PassInstalator";
    loaded->document.SetText(setting, row.password ? "A1B2" : "2468");
    std::string error;
    ASSERT_TRUE(quorin::config::SaveConfigurationFile(loaded->document, read.toStdString(),
                                                      "01.01.2026", "10:00:00", nullptr, &error))
        << error;
    const QByteArray beforeEdit = ReadAll(memory);
    const CliRun edit = Quorin(port() + QStringList{"write", read, "--changes-from", base});
    ASSERT_EQ(edit.exitCode, 0) << edit.err.toStdString();
    const auto [first, end] = BlockRange(setting);
    const std::vector<int> changed = Changed(beforeEdit, ReadAll(memory));
    EXPECT_FALSE(changed.empty());
    for (int address : changed)
        EXPECT_TRUE(address >= first && address < end) << std::hex << address;
}

INSTANTIATE_TEST_SUITE_P(Panels, PanelValues, ::testing::ValuesIn(quorin::test::PanelTable()),
                         [](const auto& p) { return p.param.name; });

}  // namespace
