#pragma once

#include <mutex>
#include <string>

namespace corvane
{
// The current preset key. The editor writes and reads it on the message thread while a host may
// save or restore the state on a thread of its own, so every access copies under a small lock.
// Never touched by the audio thread.
class PresetKeySlot
{
public:
    std::string load() const
    {
        std::lock_guard<std::mutex> guard(lock);
        return key;
    }

    void store(std::string newKey)
    {
        std::lock_guard<std::mutex> guard(lock);
        key.swap(newKey);
    }

private:
    mutable std::mutex lock;
    std::string key;
};
} // namespace corvane
