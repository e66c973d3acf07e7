#include "ListingPrinter.h"

#include <cerrno>
#include <cstring>

#include <QJsonDocument>

namespace quorin::cli {

namespace {

// QJsonDocument::Indented puts an array's elements one level (four blanks) further in.
QByteArray IndentedElement(const QJsonObject& object) {
    QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Indented);
    text.chop(1);  // the document's closing line break; the array writes its own
    text.replace("\n", "\n    ");
    return "    " + text;
}

}  // namespace

ListingPrinter::ListingPrinter(Form form, std::FILE* out) : form_(form), out_(out) {}

bool ListingPrinter::Write(const QByteArray& bytes) {
    if (!error_.isEmpty())
        return false;
    // Buffered: a failure shows on the write that flushes, at the latest in Finish().
    if (std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), out_) ==
            static_cast<std::size_t>(bytes.size()) &&
        !std::ferror(out_))
        return true;
    error_ = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

bool ListingPrinter::AddLine(const QString& line) {
    return Write(line.toUtf8() + '\n');
}

bool ListingPrinter::AddObject(const QJsonObject& object) {
    QByteArray bytes = begun_ ? QByteArray() : QByteArray("[\n");
    begun_ = true;
    if (any_)
        bytes += ",\n";
    any_ = true;
    return Write(bytes + IndentedElement(object));
}

bool ListingPrinter::Finish(bool whole) {
    if (whole && form_ == Form::JsonArray)
        Write(QByteArray(begun_ ? "" : "[\n") + (any_ ? "\n]\n" : "]\n"));
    if (error_.isEmpty() && std::fflush(out_) != 0)
        error_ = QString::fromLocal8Bit(std::strerror(errno));
    return error_.isEmpty();
}

}  // namespace quorin::cli
