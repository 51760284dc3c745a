// The automation script: whatever parses must write out as text that parses again to the same script.
#include <cstdio>
#include <cstdlib>

#if __has_include("app/AutomationScript.h")
#include "app/AutomationScript.h"
using velk::AutomationScript;
#else
#include "engine/platform/AutomationScript.h"
using engine::AutomationScript;
#endif

// Parses the input, writes the script out, parses that text and writes it again. Input that fails
// the first parse is skipped; from there on, a failed parse or a difference between the two texts
// aborts, which the fuzzer records as a finding. Scripts are compared through their written text,
// not field by field.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    AutomationScript first;
    std::string error;
    if (!AutomationScript::parse(text, first, error)) return 0;
    const std::string written = first.write();
    AutomationScript second;
    if (!AutomationScript::parse(written, second, error)) {
        std::fprintf(stderr, "written script does not parse: %s\n%s", error.c_str(), written.c_str());
        std::abort();
    }
    if (second.write() != written) {
        std::fprintf(stderr, "round trip changed the script:\n%s---\n%s", written.c_str(),
                     second.write().c_str());
        std::abort();
    }
    return 0;
}
