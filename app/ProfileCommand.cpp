/*
 * Hands the words to the prefs command under the name "flipside profile".
 */
#include "app/ProfileCommand.h"

#include "engine/prefs/PrefsCommand.h"

int runProfileCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return engine::runPrefsCommand(args, out, err, "flipside profile");
}
