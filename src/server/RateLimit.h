#pragma once
// A token bucket per client address: each address may send Rate requests a second on average and
// Burst at once. The table is bounded: full buckets (idle addresses) are dropped when it grows.

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace plk::server {

class TRateLimit {
public:
    // rate <= 0 switches the limit off.
    TRateLimit(double rate, double burst, size_t maxAddresses = 100000)
        : mRate(rate), mBurst(burst < 1 ? 1 : burst), mMaxAddresses(maxAddresses)
    {
    }

    bool Allow(const std::string &address)
    {
        if (mRate <= 0)
            return true;
        const auto now = std::chrono::steady_clock::now();
        std::lock_guard lock(mMutex);
        if (mBuckets.size() >= mMaxAddresses)
            Prune(now);
        auto [it, added] = mBuckets.try_emplace(address, TBucket{mBurst, now});
        TBucket &b = it->second;
        if (!added) {
            b.Tokens = std::min(mBurst, b.Tokens + Elapsed(b.Last, now) * mRate);
            b.Last = now;
        }
        if (b.Tokens < 1)
            return false;
        b.Tokens -= 1;
        return true;
    }

private:
    struct TBucket {
        double Tokens;
        std::chrono::steady_clock::time_point Last;
    };
    static double Elapsed(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
    {
        return std::chrono::duration<double>(to - from).count();
    }
    void Prune(std::chrono::steady_clock::time_point now)
    {
        for (auto it = mBuckets.begin(); it != mBuckets.end();) {
            if (it->second.Tokens + Elapsed(it->second.Last, now) * mRate >= mBurst)
                it = mBuckets.erase(it);
            else
                ++it;
        }
        // Still full: a flood from very many addresses. Forgetting them all lets some through
        // again, which is better than holding memory without bound.
        if (mBuckets.size() >= mMaxAddresses)
            mBuckets.clear();
    }

    double mRate, mBurst;
    size_t mMaxAddresses;
    std::mutex mMutex;
    std::unordered_map<std::string, TBucket> mBuckets;
};

} // namespace plk::server
