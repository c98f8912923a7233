#pragma once

#include "plugin/clap/ClapAbi.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace corvane::clap
{
// One parameter change the plug-in makes on its own (editor gesture, preset application), or the
// value a parameter holds in place of one the host sent, waiting to reach the host as an output
// event.
struct ParameterChange
{
    enum class Kind : uint16_t
    {
        gestureBegin,
        value,
        // The value a parameter holds in place of one the host sent. No user made it, so it goes
        // out without a gesture and marked for the host's view only, never to be recorded over
        // the host's own automation.
        heldValue,
        gestureEnd
    };

    Kind kind = Kind::value;
    clap_id id = CLAP_INVALID_ID;
    double value = 0.0; // plain value, for Kind::value and Kind::heldValue
};

// A bounded lock-free queue of parameter changes: any thread may push, the one thread that
// is inside process() or flush() pops. Push and pop never allocate or block.
class ClapOutputQueue
{
public:
    ClapOutputQueue();

    // False when the queue is full; the change is then lost.
    bool push(const ParameterChange& change) noexcept;
    bool pop(ParameterChange& change) noexcept;

    // From any thread. A change still being pushed already counts, so a caller that finds the
    // queue empty can rely on the pusher to see whatever that caller changed beforehand.
    bool holdsChanges() const noexcept { return writePosition.load() != readPosition.load(); }

    // Writes every queued change to the host's output list, in queue order, at time 0.
    void drainTo(const clap_output_events_t* out) noexcept;

    // 56 parameters with a begin, value and end each fit many times over.
    static constexpr uint32_t capacity = 4096;

private:
    struct Cell
    {
        std::atomic<uint32_t> sequence;
        ParameterChange change;
    };

    std::array<Cell, capacity> cells;
    alignas(64) std::atomic<uint32_t> writePosition { 0 };
    alignas(64) std::atomic<uint32_t> readPosition { 0 };
};
} // namespace corvane::clap
