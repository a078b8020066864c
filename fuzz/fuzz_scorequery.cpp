// The web score service's reading of requests: the game's Writescore query and the page queries.
#include "server/ScoreQuery.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view query(reinterpret_cast<const char *>(data), size);
    const plk::server::TScoreParse parsed = plk::server::ParseScoreQuery(query);
    // Every refusal is a short text the game can show.
    if (!parsed.Score && (parsed.Error.isEmpty() || parsed.Error.size() > 30))
        __builtin_trap();
    plk::server::PageGameId(query);
    plk::server::QueryValue(query, "Status", 120);
    plk::server::QueryValue(query, "Page", 8);
    return 0;
}
