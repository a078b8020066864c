/*
 * Holds deferred requests in a single deque that serves as two queues, split by AtMoveEnd. Keep
 * filters a new request against those waiting and appends it at the back, while Take searches from
 * the front, so each half stays first in, first out although their entries are interleaved.
 * HasNext looks only at the half TakeNext drains, so it can be false while entries for a move's
 * end still wait.
 */
#include "engine/WaitingRequests.h"

#include <algorithm>

namespace plk {

namespace {

bool ReplacesGame(TWaitingRequest::TKind kind)
{
    return kind == TWaitingRequest::NewGame || kind == TWaitingRequest::ChangeGame || kind == TWaitingRequest::ReloadGame;
}

bool IsWindow(TWaitingRequest::TKind kind)
{
    return kind == TWaitingRequest::ShowScores || kind == TWaitingRequest::Config || kind == TWaitingRequest::About;
}

} // namespace

void TWaitingRequests::Keep(TWaitingRequest request)
{
    auto is = [](TWaitingRequest::TKind kind) {
        return [kind](const TWaitingRequest &r) { return !r.AtMoveEnd && r.Kind == kind; };
    };
    if (!request.AtMoveEnd) {
        if (std::any_of(FRequests.begin(), FRequests.end(), is(TWaitingRequest::Close)))
            return;
        if (IsWindow(request.Kind) && std::any_of(FRequests.begin(), FRequests.end(), is(request.Kind)))
            return;
        // The newcomer goes to the back instead of taking the place of the one it removes:
        // NewGame, About, then ChangeGame leaves About, ChangeGame. A waiting Restart stays.
        if (ReplacesGame(request.Kind) || request.Kind == TWaitingRequest::Close)
            std::erase_if(FRequests, [](const TWaitingRequest &r) { return !r.AtMoveEnd && ReplacesGame(r.Kind); });
    }
    FRequests.push_back(std::move(request));
}

std::optional<TWaitingRequest> TWaitingRequests::Take(bool atMoveEnd)
{
    const auto it = std::find_if(FRequests.begin(), FRequests.end(),
                                 [atMoveEnd](const TWaitingRequest &r) { return r.AtMoveEnd == atMoveEnd; });
    if (it == FRequests.end())
        return std::nullopt;
    // Moved out first, because the erase destroys the element and invalidates the iterator.
    TWaitingRequest request = std::move(*it);
    FRequests.erase(it);
    return request;
}

bool TWaitingRequests::HasNext() const
{
    return std::any_of(FRequests.begin(), FRequests.end(), [](const TWaitingRequest &r) { return !r.AtMoveEnd; });
}

void TWaitingRequests::DropAtMoveEnd()
{
    std::erase_if(FRequests, [](const TWaitingRequest &r) { return r.AtMoveEnd; });
}

std::vector<TWaitingRequest> TWaitingRequests::AtMoveEnd() const
{
    std::vector<TWaitingRequest> requests;
    std::copy_if(FRequests.begin(), FRequests.end(), std::back_inserter(requests),
                 [](const TWaitingRequest &r) { return r.AtMoveEnd; });
    return requests;
}

} // namespace plk
