/*
 * Builds the statistics request for one usage event: StatisticsAddress picks the base address, and
 * BuildRequestUrl appends the event fields and a number from RandomRequestNumber as a query.
 */
#include "tracker/StatsRequest.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "tracker/StatsAddress.h"

std::string StatisticsAddress() { return ChooseStatisticsAddress("COUNTLING_STATS_URL"); }

std::string BuildRequestUrl(const std::string& address, const UsageEvent& event, int random) {
    static const char* const kQueryFormat = "?cat=%s&act=%s&label=%s&v=%d&rand=%d";
    // Measuring with no buffer first lets the second call fill a buffer of exact size plus
    // terminator.
    const int length = std::snprintf(nullptr, 0, kQueryFormat, event.category.c_str(), event.action.c_str(),
                                     event.label.c_str(), event.value, random);
    // A negative length means formatting failed, so the bare address is sent without a query.
    if (length < 0) return address;
    std::vector<char> query(static_cast<size_t>(length) + 1);
    std::snprintf(query.data(), query.size(), kQueryFormat, event.category.c_str(), event.action.c_str(),
                  event.label.c_str(), event.value, random);
    return address + query.data();
}

int RandomRequestNumber() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    // Seeded from the steady clock, so the number differs between runs.
    std::mt19937 generator(static_cast<std::mt19937::result_type>(ticks));
    return std::uniform_int_distribution<int>(0, INT_MAX)(generator);
}
