#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    velk::ParseResult parsed = velk::parseCommandLine(args);
    if (!parsed.error.empty()) {
        std::cerr << "velkmoto: " << parsed.error << "\n" << velk::usageText();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << velk::usageText();
        return 0;
    }
    velk::Runner runner(parsed.options, argc > 0 ? argv[0] : "velkmoto");
    return runner.run();
}
