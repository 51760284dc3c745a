#pragma once
// The tables --help prints and the man page is made from: the options, the environment variables the
// game reads and the controls. One list each, so the two never tell different stories.
#include <span>

namespace velk {

struct OptionHelp {
    const char* flag;   // "--save-dir"
    const char* value;  // "DIR", or "" for a switch
    const char* help;   // one or more lines of text, '\n' between lines
};

struct NamedHelp {
    const char* name;
    const char* help;
};

std::span<const OptionHelp> optionTable();
std::span<const NamedHelp> environmentTable();
// Keys and pad buttons, as the game ships (the four riding keys can be changed on the menu's Controls page).
std::span<const NamedHelp> controlsTable();

}  // namespace velk
