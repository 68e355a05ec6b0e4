#pragma once
#include <cstdlib>
#include <string>

// The statistics address rule shared by Countling and the program's start event:
// the environment variable `variable` when it is set and not empty, otherwise the
// address built in through the build option QUILLORA_STATS_URL (an empty build
// option leaves no address, and nothing is sent).
#ifndef QUILLORA_DEFAULT_STATS_URL
#define QUILLORA_DEFAULT_STATS_URL ""
#endif

inline std::string ChooseStatisticsAddress(const char* variable) {
    const char* configured = std::getenv(variable);
    if (configured != nullptr && *configured != '\0') return configured;
    return QUILLORA_DEFAULT_STATS_URL;
}
