#include "DeviceIdentity.h"

#include "common/Cp1251.h"
#include "config/ConfigDocument.h"
#include "config/ReadPlan.h"

namespace quorin::config {

std::optional<DeviceIdentity> ReadIdentity(LinkSession& link) {
    // With no group ticked the read plan is the header alone.
    ConfigDocument doc;
    for (const ReadStep& step : BuildReadPlan(Selection::None())) {
        if (!link.exchange().ReadExchange(step.payload))
            return std::nullopt;
        ApplyReadAnswer(doc, step, link.state().AnswerText);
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
