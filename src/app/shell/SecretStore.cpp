#include "SecretStore.h"

#include <QObject>

namespace quorin::app {

void MemorySecretStore::read(const QString& key, QObject* context, ReadDone done) {
    std::optional<QString> v = value(key);
    // Answered later, as the credential store does, so callers see one order of events.
    QMetaObject::invokeMethod(
        context, [done = std::move(done), v] { done(v); }, Qt::QueuedConnection);
}

void MemorySecretStore::write(const QString& key, const QString& value) {
    values_.insert(key, value);
}

std::optional<QString> MemorySecretStore::value(const QString& key) const {
    const auto it = values_.constFind(key);
    if (it == values_.constEnd())
        return std::nullopt;
    return *it;
}

}  // namespace quorin::app
