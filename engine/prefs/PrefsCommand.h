#pragma once
// The command-line preference tool: look into and edit a profile without starting the game.
//
//   list                                 every key with its type and value, sorted by key
//   get KEY                              the value stored under KEY
//   set KEY VALUE [--int|--float|--text] store VALUE under KEY
//
// `--data-dir DIR` (or `--data-dir=DIR`) may appear anywhere and chooses the data folder as the
// game's own option does. Without a type option, set stores VALUE as an int when it reads as a
// 32-bit integer, else as a float when it reads as a finite number, else as text. A `--` ends
// the options, for keys and values that start with "--".
//
// In `list`, tabs separate the fields, and backslashes and control characters in keys and texts
// are written as \\, \t, \n, \r or \xHH so each entry stays on one line. `get` prints the value
// as stored.
//
// Exit status: 0 done, 1 the profile could not be read or written or the key is missing,
// 2 bad usage (unknown command or option, wrong argument count, VALUE not of the --int/--float
// type asked for).
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// `args` are the words after the command's name (a leading "profile" word is skipped);
// `commandName` is how usage and error messages call the tool.
int runPrefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                    std::string_view commandName = "flipside profile");

}  // namespace engine
