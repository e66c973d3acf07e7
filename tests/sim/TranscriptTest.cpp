/*
 * Checks that Transcript::Line turns a timestamp, a direction and a raw frame into one line
 * holding one JSON object whose fields read back as given. The frames cover quotes, backslashes,
 * line breaks, control bytes, DEL, a high byte and NUL. A second test records two frames through a
 * Transcript onto a string stream and splits the output on newlines. It then checks their order,
 * their "rx"/"tx" labels and that their timestamps do not go down.
 */
#include "sim/Transcript.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <sstream>

#include "SimTestSupport.h"

namespace quorin::sim {
namespace {

struct LineCase {
    const char* name;
    std::string frame;
    // Bytes 0x7F and 0xFF are expected back as the QChar with the same code, so each raw byte must
    // come back as the character of that value.
    QString decoded;  // what a JSON reader gives back
};

// gtest prints a failing case by its name alone instead of dumping the frame bytes.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class TranscriptLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(TranscriptLine, IsOneValidJsonObject) {
    const std::string line =
        Transcript::Line(std::chrono::milliseconds(1234), FrameDirection::Sent, GetParam().frame);
    // A raw newline, as in the LineBreaks case, would split one record across lines and break
    // line-by-line reading of a transcript.
    EXPECT_EQ(line.find('\n'), std::string::npos);
    QJsonParseError error{};
    const auto document = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << line;
    const QJsonObject object = document.object();
    EXPECT_EQ(object.value("t_ms").toInteger(), 1234);
    EXPECT_EQ(object.value("dir").toString(), "tx");
    EXPECT_EQ(object.value("frame").toString(), GetParam().decoded);
}

// Each case gets its test name from its name field through ParamName; NulByte builds its frame
// with an explicit length of 3 so the embedded zero byte is kept.
INSTANTIATE_TEST_SUITE_P(
    Frames, TranscriptLine,
    ::testing::Values(LineCase{"Plain", "p0008C8;", "p0008C8;"},
                      LineCase{"QuoteAndBackslash", "a\"b\\c", "a\"b\\c"},
                      LineCase{"LineBreaks", "\r\np0008C8;", "\r\np0008C8;"},
                      LineCase{"ControlByte", std::string("x\x01\x1Fy"), QString("x\x01\x1Fy")},
                      LineCase{"Delete", "\x7F", QString(QChar(0x7F))},
                      LineCase{"HighByte", "\xFF", QString(QChar(0xFF))},
                      LineCase{"NulByte", std::string("a\0b", 3), QString("a") + QChar(0) + "b"}),
    test::ParamName());

TEST(Transcript, RecordsOneLinePerFrameInOrder) {
    std::ostringstream out;
    Transcript transcript(out);
    transcript.record(FrameDirection::Received, "p0008C8;");
    transcript.record(FrameDirection::Sent, "p00000828;");

    // Splitting on newlines works only because each record is a single line.
    std::istringstream lines(out.str());
    std::string line;
    std::vector<QJsonObject> objects;
    while (std::getline(lines, line)) {
        objects.push_back(QJsonDocument::fromJson(QByteArray::fromStdString(line)).object());
    }
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].value("dir").toString(), "rx");
    EXPECT_EQ(objects[1].value("dir").toString(), "tx");
    EXPECT_EQ(objects[1].value("frame").toString(), "p00000828;");
    // The timestamps are only required to be non-negative and not to go down, so two frames
    // recorded in the same millisecond still pass.
    EXPECT_LE(objects[0].value("t_ms").toInteger(), objects[1].value("t_ms").toInteger());
    EXPECT_GE(objects[0].value("t_ms").toInteger(), 0);
}

}  // namespace
}  // namespace quorin::sim
