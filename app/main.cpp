#include <iostream>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "engine/platform/CommandLine.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    engine::ParseResult parsed = engine::parseCommandLine(args);
    if (!parsed.error.empty()) {
        std::cerr << "velkmoto: " << parsed.error << "\n" << engine::usageText();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << engine::usageText();
        return 0;
    }
    velk::Runner runner(parsed.options, argc > 0 ? argv[0] : "velkmoto");
    return runner.run();
}
