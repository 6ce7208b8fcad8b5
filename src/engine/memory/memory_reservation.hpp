#pragma once
// The sizing of the event lists and work lists before events are read or processed again. Every size is
// planned in 64 bits and the whole plan is checked against the memory budget before anything changes; a
// refusal raises OutOfMemory and leaves the store as it was.
#include <cstdint>
#include <string_view>

#include "memory_plan.hpp"

namespace tesmar {
struct PreprocessContext;
struct TreeContext;
struct EngineContext;
} // namespace tesmar

namespace tesmar::engine {

// Plans the lists of `events` events with `components` components each: both vector lists (events + 1
// rows), the four category lists (events + 1), F0Arr (events + 1, when withF0) and the work lists wbl and
// sbl (events). The feature-file reader sizes and searches with the same plan, so that what it finds to fit
// is what a reading holds.
void planEventLists(TreeContext& ctx, MemoryPlan& plan, std::uint64_t events, std::uint64_t components,
                    bool withF0);

// Asks for the averaging values that are missing (a number of averaged events that is not above 0 is asked
// again until it is), writes the init file, and adds the ring buffer and the running mean, zeroed, to the
// caller's memory plan.
void zeroHistory(PreprocessContext& ctx, std::string_view callChain, MemoryPlan& plan);

// Sizes the lists for EventNbr events. A text events file: both vector lists and the category lists (for no
// more events than the break point lets the loop read, when "Break data reading at" is checked; nothing
// for an input whose header did not read). Both kinds: MinMax, wbl, sbl, with "Remove Time Constant
// Contribution" the running mean (zeroHistory, which may ask for missing values), and for a feature file
// dataRecord.vect.
void MemoryReservation(EngineContext& ctx, std::uint32_t EventNbr, std::string_view callChain);

// After a stopped text reading of `events` events: vectList to events + 1 rows of nc + 1 components, the
// category lists to events + 1, wbl and sbl to events. A failure raises error48, which ends the program.
void shrinkAfterStop(EngineContext& ctx, std::uint32_t events);

} // namespace tesmar::engine
