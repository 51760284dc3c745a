#pragma once
// Opens outside links in the desktop's browser with xdg-open, started with an argument vector (never a
// shell). Only http and https links are opened; store links (market://) become the store's https web
// page. Anything else is refused with a warning. A headless run opens nothing; every request is kept for
// the state dump either way.
#include <string>
#include <vector>

#include "engine/core/DumpJson.h"

namespace engine {

class World;

class LinkOpener {
  public:
    LinkOpener() = delete;

    struct Request {
        std::string asked;   // the link as the game gave it
        std::string opened;  // the https form handed to the opener; empty when refused
        bool refused = false;
    };

    // What `link` becomes: http and https as they are, store links in their web form with
    // `storeWebBase` (for example "https://store.example/"), nothing for anything else.
    static std::string webForm(const std::string& link, const std::string& storeWebBase);
    // Opens the link (or refuses it) and records the request; true when it was handed to the opener.
    static bool open(const std::string& link);
    static std::vector<Request> takeRequests();
    // The state dump's "links" entry.
    static void fillDump(DumpJson& dump, World& world);
};

}  // namespace engine
