/*
 * Queues parameter changes from any thread and turns them into CLAP output events. Changes sit in
 * a fixed ring of cells. Producers claim a write position by compare-and-swap, and the one
 * consumer reads positions in order. Each cell's sequence number hands the cell back and forth
 * between writer and reader. drainTo pops every ready change and converts it to a value or gesture
 * event for the host's list.
 */
#include "plugin/clap/ClapOutputQueue.h"

#include <cstring>

namespace corvane::clap
{
// Masking with capacity - 1 gives the cell index. Because 2^32 is a multiple of 4096, the index
// stays correct when the 32-bit positions wrap.
static_assert((ClapOutputQueue::capacity & (ClapOutputQueue::capacity - 1)) == 0, "a power of two");

// Bounded multi-producer queue after Dmitry Vyukov: each cell's sequence number says whether
// it is free for the writer of its lap or holds a change for the reader of its lap.
ClapOutputQueue::ClapOutputQueue()
{
    // Cell i starts with sequence i: free for the writer of position i in the first lap.
    for (uint32_t i = 0; i < capacity; ++i)
        cells[i].sequence.store(i, std::memory_order_relaxed);
}

bool ClapOutputQueue::push(const ParameterChange& change) noexcept
{
    auto position = writePosition.load(std::memory_order_relaxed);
    for (;;)
    {
        auto& cell = cells[position & (capacity - 1)];
        const auto sequence = cell.sequence.load(std::memory_order_acquire);
        // The signed difference survives wraparound. Zero means the cell is free for this
        // position. Negative means it still holds last lap's change, so the queue is full.
        // Positive means another producer took this position.
        const auto difference = static_cast<int32_t>(sequence - position);
        if (difference == 0)
        {
            // On failure compare_exchange_weak loads the current position into position, and the
            // loop retries with it.
            if (writePosition.compare_exchange_weak(position, position + 1, std::memory_order_relaxed))
            {
                cell.change = change;
                // The release store publishes the change; position + 1 tells the reader the cell
                // is filled.
                cell.sequence.store(position + 1, std::memory_order_release);
                return true;
            }
        }
        else if (difference < 0)
        {
            return false;
        }
        else
        {
            position = writePosition.load(std::memory_order_relaxed);
        }
    }
}

bool ClapOutputQueue::pop(ParameterChange& change) noexcept
{
    const auto position = readPosition.load(std::memory_order_relaxed);
    auto& cell = cells[position & (capacity - 1)];
    const auto sequence = cell.sequence.load(std::memory_order_acquire);
    // The reader needs sequence position + 1. Anything lower means empty, or claimed but not yet
    // published; that change arrives on a later pop.
    if (static_cast<int32_t>(sequence - (position + 1)) < 0)
        return false;
    change = cell.change;
    // Relaxed is enough because only one thread pops.
    readPosition.store(position + 1, std::memory_order_relaxed);
    // Frees the cell for the writer one lap on. Example: cell 3 popped at position 3 gets sequence
    // 4099, which matches the writer at position 4099.
    cell.sequence.store(position + capacity, std::memory_order_release);
    return true;
}

void ClapOutputQueue::drainTo(const clap_output_events_t* out) noexcept
{
    ParameterChange change;
    while (pop(change))
    {
        // Without a usable output list, changes are still popped and so dropped, which keeps the
        // queue from filling.
        if (out == nullptr || out->try_push == nullptr)
            continue;

        if (change.kind == ParameterChange::Kind::value || change.kind == ParameterChange::Kind::heldValue)
        {
            clap_event_param_value_t event;
            std::memset(&event, 0, sizeof(event));
            // Held values carry CLAP_EVENT_DONT_RECORD, so the host does not record them as
            // automation.
            const uint32_t flags = change.kind == ParameterChange::Kind::heldValue ? CLAP_EVENT_DONT_RECORD : 0u;
            event.header = { sizeof(event), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, flags };
            event.param_id = change.id;
            event.cookie = nullptr;
            event.note_id = -1;
            event.port_index = -1;
            event.channel = -1;
            event.key = -1;
            event.value = change.value;
            out->try_push(out, &event.header);
        }
        else
        {
            clap_event_param_gesture_t event;
            std::memset(&event, 0, sizeof(event));
            const auto type = change.kind == ParameterChange::Kind::gestureBegin ? CLAP_EVENT_PARAM_GESTURE_BEGIN
                                                                                 : CLAP_EVENT_PARAM_GESTURE_END;
            event.header = { sizeof(event), 0, CLAP_CORE_EVENT_SPACE_ID, type, 0 };
            event.param_id = change.id;
            out->try_push(out, &event.header);
        }
    }
}
} // namespace corvane::clap
