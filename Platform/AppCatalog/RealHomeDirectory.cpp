/*
 * Asks the user database for the home of the real user id and copies the path out, since the
 * entry's strings live in the local buffer.
 */
#include "Platform/AppCatalog/RealHomeDirectory.h"

#include <QDir>

#include <pwd.h>
#include <unistd.h>

#include <vector>

QString RealHomeDirectory::path() {
    long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf may return -1 for no fixed limit, hence the default size.
    std::vector<char> buffer(bufferSize > 0 ? size_t(bufferSize) : 16384);
    passwd entry{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result &&
        result->pw_dir && *result->pw_dir)
        return QString::fromLocal8Bit(result->pw_dir);
    return QDir::homePath();
}
