// A listing printed row by row: its JSON is byte for byte the document the whole array gives
// (scripts parse it, and compare it), and a write that fails is noticed instead of lost.

#include <gtest/gtest.h>

#include <cstdio>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/ListingPrinter.h"

namespace {

using quorin::cli::ListingPrinter;

// Runs the objects through a JsonArray printer into an anonymous temporary file and returns every
// byte it wrote. EXPECT is used instead of ASSERT because gtest's ASSERT macros only compile in
// functions returning void.
QByteArray Printed(const QJsonArray& objects) {
    std::FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    ListingPrinter printer(ListingPrinter::Form::JsonArray, file);
    // Each row must be accepted, since a rejected row would leave the bytes short of the reference
    // document.
    for (const QJsonValue& object : objects)
        EXPECT_TRUE(printer.AddObject(object.toObject()));
    EXPECT_TRUE(printer.Finish());
    // After Finish the stream position is the length of the whole listing, because the file starts
    // empty and only the printer writes to it.
    QByteArray bytes(static_cast<qsizetype>(std::ftell(file)), '\0');
    // Rewinding is needed before the read; fread from the end position would return nothing.
    std::rewind(file);
    EXPECT_EQ(std::fread(bytes.data(), 1, static_cast<std::size_t>(bytes.size()), file),
              static_cast<std::size_t>(bytes.size()));
    std::fclose(file);
    return bytes;
}

// The reference is QJsonDocument's Indented text for the same array, so the row-by-row output must
// match its brackets, indentation, commas and final newline exactly, including for an empty array.
TEST(ListingPrinter, JsonIsTheWholeArrayDocumentByteForByte) {
    const QJsonObject event{{"occurredAt", "2025-03-05 14:07:09"},
                            {"code", "1130"},
                            {"address", -1},
                            {"raw", "0503251407"}};
    // Covers string escaping (quote, tab, backslash, newline), non-ASCII text, an empty string, a
    // double above 2^53 that has no exact representation, nested objects and arrays, and null;
    // each must be formatted exactly as QJsonDocument formats it.
    const QJsonObject awkward{{"name", QStringLiteral("Склад \"Північ\"\tбудинок 2\\3\n")},
                              {"note", ""},
                              {"id", 9007199254740993.0},
                              {"nested", QJsonObject{{"list", QJsonArray{1, "два", true}}}},
                              {"none", QJsonValue::Null}};
    const struct {
        const char* listing;
        QJsonArray objects;
    } cases[] = {
        {"empty", {}},
        {"one row", {event}},
        {"several rows", {event, awkward, QJsonObject{}, event}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.listing);
        EXPECT_EQ(Printed(c.objects), QJsonDocument(c.objects).toJson(QJsonDocument::Indented));
    }
}

TEST(ListingPrinter, AFailedWriteStopsTheListingAndSaysWhy) {
    // On Linux every write to /dev/full fails with "no space left", so only a buffer flush can
    // expose the failure.
    std::FILE* full = std::fopen("/dev/full", "w");
    if (full == nullptr)
        GTEST_SKIP() << "no /dev/full";
    const struct {
        const char* form;
        ListingPrinter::Form value;
    } forms[] = {{"lines", ListingPrinter::Form::Lines}, {"JSON", ListingPrinter::Form::JsonArray}};
    for (const auto& f : forms) {
        SCOPED_TRACE(f.form);
        // Clears the error flag left by the previous form's failed writes, so each form starts
        // from an unflagged stream.
        std::clearerr(full);
        ListingPrinter printer(f.value, full);
        // More than a stdio buffer: the write that flushes it fails before the listing ends.
        bool accepted = true;
        int rows = 0;
        // Roughly 100 bytes a row over up to 100000 rows is far more than any stdio buffer holds;
        // the loop ends at the first rejected row.
        for (; rows < 100000 && accepted; ++rows) {
            accepted = f.value == ListingPrinter::Form::Lines
                           ? printer.AddLine(QString(100, QLatin1Char('x')))
                           : printer.AddObject(QJsonObject{{"detail", QString(100, 'x')}});
        }
        EXPECT_FALSE(accepted);
        // Shows that the rejection came from a failed flush and not from reaching the cap.
        EXPECT_LT(rows, 100000);
        // Once a write has failed, every later row is refused, even a plain line in the JSON form,
        // and Finish reports failure too.
        EXPECT_FALSE(printer.AddLine(QStringLiteral("after")));
        EXPECT_FALSE(printer.Finish());
        EXPECT_FALSE(printer.error().isEmpty());
    }
    std::fclose(full);
}

TEST(ListingPrinter, AShortListingThatCannotBeFlushedFails) {
    std::FILE* full = std::fopen("/dev/full", "w");
    if (full == nullptr)
        GTEST_SKIP() << "no /dev/full";
    ListingPrinter printer(ListingPrinter::Form::Lines, full);
    // The row is accepted because it only reaches the stdio buffer; the failure shows up when
    // Finish flushes it.
    EXPECT_TRUE(printer.AddLine(QStringLiteral("one row, still in the buffer")));
    EXPECT_FALSE(printer.Finish());
    EXPECT_FALSE(printer.error().isEmpty());
    std::fclose(full);
}

}  // namespace
