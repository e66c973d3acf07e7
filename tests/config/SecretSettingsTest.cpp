// The one list of secrets: every secret a document can hold is blanked, withheld from
// descriptions, forgotten in an image of the panel's memory and masked in a write's frames; and a
// document with its secrets blanked gets the panel's own back.

#include <gtest/gtest.h>

#include "config/ConfigDescription.h"
#include "config/ConfigDocument.h"
#include "config/PanelImage.h"
#include "config/SecretSettings.h"
#include "link/FrameCodec.h"

namespace quorin::config {
namespace {

struct SecretCase {
    const char* setting;
    const char* value;
    std::uint16_t address;  // a byte of its block
};

// A value for every secret setting kept in the panel's memory.
constexpr SecretCase kSecrets[] = {
    {"EeAdr_PassInstalator", "7351928", 0x00F2}, {"EEADR_PASS_INST_1", "4711", 0x2082},
    {"EeAdr_PASS_DTMF", "8642", 0x2080},         {"EeAdr_COD_VHOD", "1357", 0x0108},
    {"AdvEdit_SIM_PIN", "2468", 0x0106},         {"EeAdr_APN_password_1", "apnpw1", 0x01C0},
    {"EeAdr_APN_password_2", "apnpw2", 0x01E5},  {"EeAdr_MQTT_Password", "mqttpw", 0x3960},
    {"EeAdr_TelegramKey", "tg:bot-key", 0x3EB0},
};

// User 1 with a password 1234 (type 2), user 2 with a key code (type 3), user 3 a telephone
// number (type 5).
constexpr const char* kPasswordUser = "02000100000004123400000000000000";
constexpr const char* kKeyUser = "030001000000000A0B0C0D0E0F000000";
constexpr const char* kPhoneUser = "05000100000000380670005550000000";

ConfigDocument WithSecrets() {
    ConfigDocument doc;
    for (const SecretCase& c : kSecrets)
        EXPECT_TRUE(doc.SetText(c.setting, c.value)) << c.setting;
    doc.SetText("EditPassComm", "5555");
    doc.SetEntry(ArrayId::RAM_USERS, 0, kPasswordUser);
    doc.SetEntry(ArrayId::RAM_USERS, 1, kKeyUser);
    doc.SetEntry(ArrayId::RAM_USERS, 2, kPhoneUser);
    return doc;
}

TEST(SecretSettings, BlankingLeavesNoSecretAndKeepsTheRest) {
    ConfigDocument doc = WithSecrets();
    doc.SetText("EeAdr_APN_user_1", "internet");
    ASSERT_TRUE(HoldsSecrets(doc));
    BlankSecrets(doc);
    EXPECT_FALSE(HoldsSecrets(doc));
    for (const SecretCase& c : kSecrets)
        EXPECT_EQ(doc.Text(c.setting), "") << c.setting;
    EXPECT_EQ(doc.Text("EditPassComm"), "");
    EXPECT_EQ(doc.Entry(ArrayId::RAM_USERS, 0), "02000100000000000000000000000000");
    EXPECT_EQ(doc.Entry(ArrayId::RAM_USERS, 1), "03000100000000000000000000000000");
    EXPECT_EQ(doc.Entry(ArrayId::RAM_USERS, 2), kPhoneUser);  // a number opens nothing
    EXPECT_EQ(doc.Text("EeAdr_APN_user_1"), "internet");
}

TEST(SecretSettings, EveryStoredSecretHasItsBytes) {
    for (const SecretCase& c : kSecrets)
        EXPECT_TRUE(IsSecretAddress(c.address)) << c.setting;
    EXPECT_TRUE(IsSecretAddress(0x0C00 + 6));
    EXPECT_TRUE(IsSecretAddress(0x0C00 + 63 * 16 + 15));
    // Neighbours that are not secrets: the object number, a user's type, the APN user.
    for (std::uint16_t a : {0x0101, 0x0C00, 0x0C05, 0x01B0, 0x0100})
        EXPECT_FALSE(IsSecretAddress(a)) << std::hex << a;
}

TEST(SecretSettings, AnImageForgetsSecretBytes) {
    PanelImage image;
    image.Put(0x00F0, std::string(16, '\x30'));
    image.Put(0x0C00, std::string(32, '\x02'));
    ForgetSecrets(image);
    EXPECT_FALSE(image.Known(0x00F0, 1));
    EXPECT_TRUE(image.Known(0x00FF, 1));  // past the password's block
    EXPECT_TRUE(image.Known(0x0C00, 6));
    EXPECT_FALSE(image.Known(0x0C06, 1));
    EXPECT_TRUE(image.Known(0x0C10, 6));
}

TEST(SecretSettings, FramesLoseTheirSecretBytesAndChecksum) {
    struct Row {
        const char* payload;
        const char* expected;  // "" when the frame stays as it was
    } rows[] = {
        {"000B00F030087351928600", "p000B00F0****************;"},
        {"000B20804711", "p000B2080******;"},
        // A user record: its type and options stay, its code goes.
        {"000B0C0002000100000004123400000000000000",
         "p000B0C00020001000000**********************;"},
        {"000B207E01020304", "p000B207E0102******;"},  // runs into the DTMF password
        {"000B0101001234", ""},                        // the object number
        {"0004AB", ""},                                // not a write
    };
    for (const Row& r : rows) {
        const std::string frame = BuildFrame(r.payload);
        const std::string expected = *r.expected ? std::string(r.expected) : frame;
        EXPECT_EQ(BlankSecretsInFrame(frame), expected) << r.payload;
    }
    const std::string two = BuildFrame("000B20804711") + "\n" + BuildFrame("0004AB");
    EXPECT_EQ(BlankSecretsInFrames(two), "p000B2080******;\n" + BuildFrame("0004AB"));
}

TEST(SecretSettings, DescriptionsWithholdWhatIsSet) {
    auto values = DescribeDocument(WithSecrets(), Language::English);
    WithholdSecrets(values, Language::English);
    int withheld = 0;
    for (const DescribedValue& v : values) {
        EXPECT_EQ(v.value.find("7351928"), std::string::npos) << v.field;
        EXPECT_EQ(v.value.find("4711"), std::string::npos) << v.field;
        EXPECT_EQ(v.value.find("1234"), std::string::npos) << v.field;
        withheld += v.value == WithheldText(Language::English);
    }
    EXPECT_GE(withheld, 11);
    auto differences = DiffDocuments(ConfigDocument(), WithSecrets(), Language::English);
    WithholdSecrets(differences, Language::English);
    for (const Difference& d : differences)
        EXPECT_EQ(d.after.find("4711"), std::string::npos) << d.field;
}

TEST(SecretSettings, ABlankedDocumentTakesThePanelsOwnSecretsAndKeepsWhatWasTyped) {
    const ConfigDocument panel = WithSecrets();
    ConfigDocument fromBook = panel;
    BlankSecrets(fromBook);
    fromBook.SetText("EeAdr_PASS_DTMF", "9999");                                   // typed anew
    fromBook.SetEntry(ArrayId::RAM_USERS, 1, "05000100000000380670000000000000");  // now a number
    fromBook.SetText("EeAdr_ConfComent", "edited");
    KeepPanelSecrets(fromBook, panel);
    EXPECT_EQ(fromBook.Text("EeAdr_PassInstalator"), "7351928");
    EXPECT_EQ(fromBook.Text("EEADR_PASS_INST_1"), "4711");
    EXPECT_EQ(fromBook.Text("EeAdr_PASS_DTMF"), "9999");
    EXPECT_EQ(fromBook.Entry(ArrayId::RAM_USERS, 0), kPasswordUser);
    EXPECT_EQ(fromBook.Entry(ArrayId::RAM_USERS, 1), "05000100000000380670000000000000");
    EXPECT_EQ(fromBook.Text("EeAdr_ConfComent"), "edited");
}

// What a write of a blanked document reads first: every group that holds a secret of the list
// (the users' codes among them, although no user block begins on one), and only of those chosen.
TEST(SecretSettings, SecretGroupsAreTheChosenGroupsThatHoldASecret) {
    const Selection all = SecretGroups();
    for (const DataGroup g : {DataGroup::Users, DataGroup::Communicator, DataGroup::Gprs})
        EXPECT_TRUE(all.Ticked(g)) << static_cast<int>(g);
    EXPECT_FALSE(all.Ticked(DataGroup::Outputs));
    Selection zonesAndUsers = Selection::None();
    zonesAndUsers.SetTicked(DataGroup::GroupsZones, true);
    zonesAndUsers.SetTicked(DataGroup::Users, true);
    Selection usersOnly = Selection::None();
    usersOnly.SetTicked(DataGroup::Users, true);
    EXPECT_EQ(SecretGroups(zonesAndUsers), usersOnly);
    EXPECT_TRUE(SecretGroups(Selection::None()).NoneTicked());
}

}  // namespace
}  // namespace quorin::config
