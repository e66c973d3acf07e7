#pragma once
// A listing printed as its rows arrive, so that a listing of any length holds one row at a time:
// text lines, or one JSON array laid out byte for byte as QJsonDocument::Indented lays out the
// whole array (scripts read it as they did when it was printed at once). A write that fails (a
// full disk, a closed pipe) is noticed: the caller stops fetching rows.

#include <cstdio>

#include <QJsonObject>
#include <QString>

namespace quorin::cli {

class ListingPrinter {
public:
    enum class Form { Lines, JsonArray };
    explicit ListingPrinter(Form form, std::FILE* out = stdout);
    ListingPrinter(const ListingPrinter&) = delete;
    ListingPrinter& operator=(const ListingPrinter&) = delete;

    // Each false once a write has failed; nothing more is written then.
    bool AddLine(const QString& line);
    bool AddObject(const QJsonObject& object);
    // Ends the array and flushes: true when every byte reached the output. A listing broken off
    // (whole false) leaves its array open, so that no reader takes it for the whole listing.
    bool Finish(bool whole = true);
    // Why a write failed; empty while none has.
    const QString& error() const { return error_; }

private:
    bool Write(const QByteArray& bytes);

    Form form_;
    std::FILE* out_;
    bool begun_ = false;
    bool any_ = false;
    QString error_;
};

}  // namespace quorin::cli
