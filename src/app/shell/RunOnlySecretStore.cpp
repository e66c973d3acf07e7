// The credential store of a build without QtKeychain (the Windows build, whose Qt is made here
// from sources that carry no QtKeychain): the login password is kept for the run only, as it is
// wherever no credential store runs.

#include "SecretStore.h"

namespace quorin::app {

std::unique_ptr<SecretStore> OpenSystemSecretStore(const QString& service) {
    Q_UNUSED(service);
    return std::make_unique<MemorySecretStore>();
}

}  // namespace quorin::app
