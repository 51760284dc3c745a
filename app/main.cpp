#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HelpText.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
    // The software GL driver frees and re-takes megabytes of scene memory every frame: handing it back to
    // the kernel each time cost page faults and about 15 % of the frame rate. The heap keeps it instead.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_TOP_PAD, 8 << 20);
    // A dump reader that goes away (`--dump - | head`) is an EPIPE the runner handles, not a death.
    std::signal(SIGPIPE, SIG_IGN);
    // A standard stream started closed is held open on /dev/null: else the next file opened (the log,
    // the save) would take its number and receive the dump or the error lines.
    bool stdoutClosed = false;
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(fd, F_GETFD) != -1) continue;
        if (fd == STDOUT_FILENO) stdoutClosed = true;
        const int null = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (null != -1 && null != fd) {
            dup2(null, fd);
            close(null);
        }
    }
    std::vector<std::string> args(argv + 1, argv + argc);
    velk::ParseResult parsed = velk::parseCommandLine(args);
    if (!parsed.error.empty()) {
        std::cerr << "velkmoto: " << parsed.error << "\n" << velk::usageText();
        return 2;
    }
    if (parsed.options.help) {
        // A usage that could not be written (a full disk, a closed pipe) is not a success.
        std::cout << velk::helpText(velk::RunPaths::resolve(parsed.options, argc > 0 ? argv[0] : "velkmoto"))
                  << std::flush;
        if (!std::cout) {
            std::cerr << "velkmoto: cannot write the usage to the standard output\n";
            return 1;
        }
        return 0;
    }
    if (parsed.options.version) {
        std::cout << velk::versionText();
        return 0;
    }
    parsed.options.stdoutClosed = stdoutClosed;
    velk::Runner runner(parsed.options, argc > 0 ? argv[0] : "velkmoto");
    return runner.run();
}
