/*
 * Turns a link into an http or https address and hands it to xdg-open as a separate process. Each
 * request is recorded before anything starts, so refused links and those of a headless run also
 * reach the state dump. The request list is shared behind one mutex, and taking it empties it, so
 * a request shows up in a single dump.
 */
#include "engine/platform/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

extern char** environ;

namespace engine {

namespace {

std::mutex gMutex;
std::vector<LinkOpener::Request> gRequests;

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

// A link with a space, a quote or a control character is no well-formed address, whatever it asks for.
bool plainAddress(const std::string& s) {
    // Unsigned, because bytes of 0x80 and above would be negative in a signed char and fail the
    // control character test.
    for (unsigned char ch : s)
        if (ch <= 0x20 || ch == 0x7f || ch == '"' || ch == '\'' || ch == '\\' || ch == '`') return false;
    return true;
}

void record(LinkOpener::Request r) {
    std::lock_guard lock(gMutex);
    gRequests.push_back(std::move(r));
}

bool spawnOpener(const std::string& url) {
    std::string program = "xdg-open";
    // The argument list must end in a null pointer, and `program` and `url` must outlive the spawn
    // call because only their addresses are stored.
    std::vector<char*> argv = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        log::warning("cannot start xdg-open to open '" + url + "'");
        return false;
    }
    // Reaped off the main thread: the opener may wait for the browser.
    std::thread([pid] {
        int status = 0;
        // Without this wait the finished opener would stay a zombie process for as long as the
        // game runs.
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace

std::string LinkOpener::webForm(const std::string& link, const std::string& storeWebBase) {
    if (!plainAddress(link)) return {};
    if (startsWith(link, "https://") || startsWith(link, "http://"))
        return link.size() > (link[4] == 's' ? 8u : 7u) ? link : std::string();
    if (startsWith(link, "market://") && startsWith(storeWebBase, "https://")) {
        std::string rest = link.substr(9);  // "details?id=..." or "search?q=..."
        std::string base = storeWebBase;
        if (base.back() != '/') base += '/';
        if (startsWith(rest, "details?")) return base + "apps/" + rest;
        if (startsWith(rest, "search?")) return base + rest;
    }
    return {};
}

bool LinkOpener::open(const std::string& link) {
    const auto& links = Application::settings().links;
    auto base = links.find("storeWebBase");
    Request r{link, webForm(link, base == links.end() ? std::string() : base->second), false};
    if (r.opened.empty()) {
        r.refused = true;
        log::warning("refused to open the link '" + link + "': only http, https and store links are opened");
        record(r);
        return false;
    }
    log::info("open link " + r.opened);
    record(r);
    // False here does not mean refused: the request is already recorded with its address.
    if (Application::isHeadless()) return false;
    return spawnOpener(r.opened);
}

std::vector<LinkOpener::Request> LinkOpener::takeRequests() {
    std::lock_guard lock(gMutex);
    return std::exchange(gRequests, {});
}

void LinkOpener::fillDump(DumpJson& dump, World&) {
    auto list = DumpJson::array();
    for (const Request& r : takeRequests()) {
        DumpJson e;
        e["asked"] = r.asked;
        if (r.refused)
            e["refused"] = true;
        else
            e["opened"] = r.opened;
        list.push_back(e);
    }
    dump["links"] = list;
}

}  // namespace engine
