#include "Platform/Logging/AppSignpost.h"

#include "Host/SystemLog.h"

namespace {

// Intervals of one name do not nest, so every signpost uses the one exclusive identifier.
constexpr std::uint64_t exclusiveID = 0xEEEEB0B5B2B2EEEEull;

} // namespace

namespace AppSignpost {

IntervalState begin(const char* name) {
    SystemLog::signpost("begin", name, exclusiveID);
    return {exclusiveID, true};
}

void end(const char* name, IntervalState state) {
    if (state.isOpen)
        SystemLog::signpost("end", name, state.id);
}

void event(const char* name) {
    SystemLog::signpost("event", name, exclusiveID);
}

} // namespace AppSignpost
