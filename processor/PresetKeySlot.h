#pragma once

#include "processor/StateText.h"

#include <mutex>
#include <string>

namespace corvane
{
// The current preset key. The editor writes and reads it on the message thread while a host may
// save or restore the state on a thread of its own, so every access copies under a small lock.
// Never touched by the audio thread.
//
// Every way a key comes in (a restored state, an applied preset, the browser's save and rename)
// ends here, so here it is bounded: a key longer than a saved state has room for would make that
// state one that no instance restores, losing every setting in it. Such a key can only come from
// a hand-made file or block, names no preset that a file system could have saved, and becomes
// empty, as when no preset is current: cutting it instead could make it name another preset.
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
        if (newKey.size() > longestPresetKey)
            newKey = std::string();
        std::lock_guard<std::mutex> guard(lock);
        key.swap(newKey);
    }

private:
    mutable std::mutex lock;
    std::string key;
};
} // namespace corvane
