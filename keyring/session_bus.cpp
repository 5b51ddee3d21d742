/*
 * Decides from two environment variables and one stat call whether a session bus is announced,
 * without connecting to it, so an address nobody answers at still counts.
 */
#include "keyring/session_bus.h"

#include <sys/stat.h>

#include <cstdlib>

#include "base/translate.h"

namespace {
bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }
}  // namespace

std::string SessionBusProblem() {
    if (IsSet(std::getenv("DBUS_SESSION_BUS_ADDRESS"))) return "";
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    if (IsSet(runtime) && stat((std::string(runtime) + "/bus").c_str(), &info) == 0 &&
        S_ISSOCK(info.st_mode))
        return "";
    return Tr("this session has no desktop message bus.");
}
