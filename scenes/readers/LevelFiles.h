#pragma once
// Level names and their files under assets/levels/.
#include <string>

namespace scenes {

// A level name names a file inside the levels folder: letters, digits, '-' and '_' in
// '/'-separated parts, no "..".
bool validLevelName(const std::string& name);

// True when the name is valid and assets/levels/<levelName>.json exists.
bool levelExists(const std::string& levelName);

}  // namespace scenes
