// Writes the man page velkmoto(6) to standard output from the tables --help prints.
#include <iostream>
#include <string>
#include <string_view>

#include "app/HelpTables.h"
#include "app/HelpText.h"

namespace {

// Text as roff reads it literally: backslashes and minus signs escaped, no line starting with a control.
std::string roff(std::string_view text) {
    std::string out;
    bool lineStart = true;
    for (char c : text) {
        if (lineStart && (c == '.' || c == '\'')) out += "\\&";
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else if (c == '\n')
            out += ' ';  // the table's line breaks are for a terminal; roff fills its own
        else
            out += c;
        lineStart = false;
    }
    return out;
}

void table(std::span<const velk::NamedHelp> rows) {
    for (const auto& r : rows) std::cout << ".TP\n.B " << roff(r.name) << "\n" << roff(r.help) << "\n";
}

}  // namespace

int main() {
    std::cout
        << ".TH VELKMOTO 6 \"\" \"velkmoto " << velk::gameVersion() << "\" \"Games\"\n"
        << ".SH NAME\nvelkmoto \\- physics motorbike game\n"
        << ".SH SYNOPSIS\n.B velkmoto\n[\\fIoptions\\fR]\n"
        << ".SH DESCRIPTION\nRide a motorbike through levels of a 3D world in a vertical plane: throttle, "
           "brake and lean over ramps, gaps and obstacles to the finish; coins buy riders and upgrades. "
           "The same program runs headless, driven by a script or a replay, for tests and level authors.\n"
        << ".SH OPTIONS\n";
    for (const auto& o : velk::optionTable()) {
        std::cout << ".TP\n.B " << roff(o.flag);
        if (*o.value) std::cout << " \\fI" << roff(o.value) << "\\fR";
        std::cout << "\n" << roff(o.help) << "\n";
    }
    std::cout << ".SH ENVIRONMENT\n";
    table(velk::environmentTable());
    std::cout << ".SH FILES\n"
              << ".TP\n.I ~/.local/share/velkmoto/\nthe save folder: prefs.db (progress and settings), "
                 "velkmoto.log "
                 "(and velkmoto.log.1), ghosts/, replays/, screenshots/\n"
              << ".TP\n.I ~/.cache/velkmoto/\nlinked shader programs; safe to delete\n"
              << ".PP\n.B velkmoto \\-\\-help\nprints these places as resolved on the machine it runs on.\n"
              << ".SH CONTROLS\n";
    table(velk::controlsTable());
    std::cout
        << ".SH EXIT STATUS\n0 done; 1 a run-time failure (a scene that does not load, an output that cannot "
           "be written); 2 a bad command line or script.\n";
    return std::cout.flush() ? 0 : 1;
}
