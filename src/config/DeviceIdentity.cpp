#include "DeviceIdentity.h"

#include <algorithm>

#include "common/Cp1251.h"
#include "config/ConfigDocument.h"
#include "config/ReadConfiguration.h"
#include "config/ReadPlan.h"
#include "link/FrameCodec.h"

namespace quorin::config {

std::optional<DeviceIdentity> ReadIdentity(LinkSession& link) {
    // With no group ticked the read plan is the header alone, read through the read plan as the
    // configuration read reads it. The identity is used whole or not at all, so where the timing
    // merges its blocks are taken in address order: neighbours then share a read (five reads
    // instead of seven).
    ConfigDocument doc;
    std::vector<ReadStep> plan = BuildReadPlan(Selection::None());
    CommandExchange& ex = link.exchange();
    const ReadMerging merging = MergingFor(ex.timing().profile);
    if (merging == ReadMerging::Neighbours) {
        std::stable_sort(plan.begin(), plan.end(), [](const ReadStep& a, const ReadStep& b) {
            return a.block->address < b.block->address;
        });
    }
    for (const ReadRun& run : PlanReads(plan, merging)) {
        const auto answer = ex.ExchangeOrdinary(run.payload);
        if (!answer)
            return std::nullopt;
        const std::string_view data = AnswerData(*answer);
        for (const ReadStep& step : run.steps)
            DecodeBlock(doc, *step.block, StepData(run, step, data));
    }
    const auto label = [&doc](const char* setting) {
        return QString::fromStdString(Cp1251ToUtf8(doc.Text(setting).value_or(std::string())));
    };
    return DeviceIdentity{label("sLabel1_C_DT"),     label("sLabel_C_NAME"),
                          label("EeAdr_ConfComent"), label("EeAdr_Location"),
                          label("sLabel_IMEI"),      label("EeAdr_WiFi_MAC"),
                          label("sLabel_NomerSim")};
}

}  // namespace quorin::config
