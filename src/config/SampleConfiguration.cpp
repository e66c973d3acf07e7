/*
 * Fills the given document with a sample installation and returns it. That installation is eight
 * named zones, two groups, two outputs, three users, two notification recipients, one wireless
 * detector, one expander, one schedule and the station settings. Each record is built as its typed
 * struct, turned into hex text by Encode and stored with SetEntry. Names go through Name. Every
 * entry and setting not written here keeps what the base document held.
 */
#include "config/SampleConfiguration.h"

#include <string_view>

#include "config/records/ExpanderRecord.h"
#include "config/records/GroupRecord.h"
#include "config/records/NameSlot.h"
#include "config/records/NotificationNumber.h"
#include "config/records/NotificationRecord.h"
#include "config/records/OutputRecord.h"
#include "config/records/ScheduleRecord.h"
#include "config/records/UserRecord.h"
#include "config/records/WirelessRecord.h"
#include "config/records/ZoneRecord.h"

namespace quorin::config {

namespace {

// The editor's UTF-8 text becomes a name slot. If the conversion gives nothing, the entry keeps
// the base's name and no error is reported.
void Name(ConfigDocument& doc, ArrayId array, int index, std::string_view utf8) {
    if (const auto slot = NameSlotFromEditorUtf8(utf8))
        doc.SetEntry(array, index, *slot);
}

// One zone of the sample. algorithmPosition is passed to WithAlgorithm, and groups is copied into
// ZoneRecord::groups as it stands.
struct SampleZone {
    std::string_view name;
    std::uint8_t circuitType;
    int algorithmPosition;
    std::uint8_t groups;
};

constexpr SampleZone kZones[] = {
    {"Вхідні двері", 3, 0, 0x01},    {"Коридор", 3, 1, 0x01},   {"Кухня", 1, 4, 0x01},
    {"Тривожна кнопка", 2, 2, 0x01}, {"Дим кухня", 4, 9, 0x01}, {"Гараж ворота", 3, 0, 0x02},
    {"Гараж рух", 1, 6, 0x02},       {"Обхід КНС", 1, 7, 0x03},
};

}  // namespace

ConfigDocument SampleConfiguration(ConfigDocument doc) {
    for (std::size_t i = 0; i < std::size(kZones); ++i) {
        const auto index = static_cast<int>(i);
        // Starting from WithAlgorithm sets the algorithm code before UsesGuardTour tests it.
        // Channels are numbered from 1, so zone index 0 gets channel 1.
        ZoneRecord zone = WithAlgorithm(ZoneRecord{}, kZones[i].algorithmPosition);
        zone.circuitType = kZones[i].circuitType;
        zone.channel = static_cast<std::uint8_t>(index + 1);
        zone.groups = kZones[i].groups;
        // Only a zone whose algorithm uses the guard tour gets tour timings; the others keep the
        // record's defaults.
        if (UsesGuardTour(zone.algorithmCode)) {
            zone.tourCheckInMinutes = 30;
            zone.tourWarningSeconds = 60;
        }
        doc.SetEntry(ArrayId::RAM_ZONES, index, Encode(zone));
        Name(doc, ArrayId::RAM_ZONES_TEXT, index, kZones[i].name);
    }

    GroupRecord flat;
    flat.exitSeconds = 30;
    flat.entrySeconds = 20;
    flat.imHomeMode = true;
    doc.SetEntry(ArrayId::RAM_GROUPES, 0, Encode(flat));
    Name(doc, ArrayId::RAM_GROUPES_TEXT, 0, "Квартира");
    GroupRecord garage;
    garage.exitSeconds = 60;
    garage.entrySeconds = 45;
    garage.dependent = true;
    garage.dependsOn = 0x01;
    doc.SetEntry(ArrayId::RAM_GROUPES, 1, Encode(garage));
    Name(doc, ArrayId::RAM_GROUPES_TEXT, 1, "Гараж");

    OutputRecord bell;
    bell.type = 1;
    bell.briefOnArming = true;
    bell.activeSeconds = 180;
    doc.SetEntry(ArrayId::RAM_OUTPUTS, 0, Encode(bell));
    OutputRecord cid;
    cid.type = 41;
    cid.activateEvent = "1130";
    cid.activateGroup = "1";
    cid.activateZone = "AAA";
    cid.deactivateEvent = "3130";
    cid.deactivateGroup = "1";
    cid.deactivateZone = "AAA";
    // The second output goes to index 4, so outputs 1 to 3 keep what the base held.
    doc.SetEntry(ArrayId::RAM_OUTPUTS, 4, Encode(cid));

    UserRecord owner;
    owner.type = 2;
    owner.action = 1;
    owner.targets = 0x03;
    owner.password = "2580";
    doc.SetEntry(ArrayId::RAM_USERS, 0, Encode(owner));
    Name(doc, ArrayId::RAM_USERS_TEXT, 0, "Власник");
    UserRecord keyfob;
    keyfob.type = 3;
    keyfob.action = 1;
    keyfob.targets = 0x01;
    keyfob.keyCode = "01A2B3C4D5E6";
    doc.SetEntry(ArrayId::RAM_USERS, 1, Encode(keyfob));
    Name(doc, ArrayId::RAM_USERS_TEXT, 1, "Брелок дружини");
    UserRecord phone;
    phone.type = 5;
    phone.action = 9;
    phone.targets = 0x10;
    phone.phone = "380506459564";
    doc.SetEntry(ArrayId::RAM_USERS, 2, Encode(phone));
    Name(doc, ArrayId::RAM_USERS_TEXT, 2, "Ворота з телефону");

    NotificationRecord sms;
    sms.type = 1;
    sms.groupAlarms = 0x03;
    sms.armingLeft = 0x01;
    sms.zoneAlarms = 0x1F;
    sms.serviceEvents = 0x07;
    doc.SetEntry(ArrayId::RAM_TUNES_PH, 0, Encode(sms));
    doc.SetEntry(ArrayId::RAM_PHONES, 0, Encode(NotificationNumber{"A380501234567"}));
    Name(doc, ArrayId::RAM_PHONES_TEXT, 0, "Власник SMS");
    NotificationRecord voice;
    voice.type = 2;
    voice.groupAlarms = 0x01;
    doc.SetEntry(ArrayId::RAM_TUNES_PH, 1, Encode(voice));
    doc.SetEntry(ArrayId::RAM_PHONES, 1, Encode(NotificationNumber{"0671234567"}));
    Name(doc, ArrayId::RAM_PHONES_TEXT, 1, "Сусід");

    // The document's wireless system is set to the same value as the detector record's system
    // field written just below.
    doc.SetIndex("EeAdr_TypeWireless", static_cast<int>(WirelessSystem::AjaxUartBridge));
    WirelessRecord door;
    door.system = WirelessSystem::AjaxUartBridge;
    door.detectorType = 1;
    door.channel = 9;
    door.id = "00A1B2C3D4E5";
    doc.SetEntry(ArrayId::RAM_WIRELESS, 0, Encode(door));
    Name(doc, ArrayId::RAM_SENSORS_TEXT, 0, "Вікно спальні");

    // One expander encodes to two hex texts. They go into the two parallel arrays at the same
    // index, the type into RAM_TYPE_EXT and the options into RAM_EXT.
    const ExpanderHex expander = Encode(ExpanderRecord{1, 0x0C});
    doc.SetEntry(ArrayId::RAM_TYPE_EXT, 0, expander.type);
    doc.SetEntry(ArrayId::RAM_EXT, 0, expander.options);
    Name(doc, ArrayId::RAM_EXTENDERS_TEXT, 0, "Гараж XTB-8");

    ScheduleRecord morning;
    morning.enabled = true;
    morning.days = 0x1F;
    morning.hour = 7;
    morning.minute = 30;
    doc.SetEntry(ArrayId::RAM_SHEDULS, 0, Encode(morning));

    // The monitoring station over GPRS on SIM 1: object number, protocol, access point, server.
    doc.SetText("EeAdr_NomerObject", "4217");
    doc.SetIndex("sComboBox_ChProtocol", 9);
    doc.SetText("AdvEdit_POINT_1", "internet");
    doc.SetText("AdvEdit_Sim1Serv1", "\"TCP\",\"cms.example.net\",7011");
    // The base was taken by value, so the caller's document is left as it was.
    return doc;
}

}  // namespace quorin::config
