// Play scripts: every line is either understood or refused with the line named.
#include "FuzzSupport.h"
#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<zumlo::ScriptCommand> commands;
    std::string error;
    if (!zumlo::ParseScript(FuzzText(data, size), commands, &error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    for (const auto& c : commands) {
        FUZZ_CHECK(c.line >= 1);
        if (c.kind == zumlo::ScriptCommand::Kind::Wait) FUZZ_CHECK(c.x >= 0 && c.x == c.x);
    }
    return 0;
}
