#pragma once

#include <QString>

// The home folder of the user running the process, from the user database; the process's own home
// folder when the database has no entry or no home for the user.
namespace RealHomeDirectory {

QString path();

} // namespace RealHomeDirectory
