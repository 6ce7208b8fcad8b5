#pragma once
// The exclude set of rare events made at the end of a run: every event of a leaf of the finished tree that
// holds at most rareEventNbr2 events joins the set, beside the events this run already left out, so that the
// next run started from this run's tree file leaves them all out.
#include <cstdint>
#include <string_view>

namespace tesmar {
struct RunContext;
} // namespace tesmar

namespace tesmar::run {

// Takes the elimination threshold from "Edit13" (an input box asks until its text is an integer, proposing
// EventNbr / (16 K) rounded up), counts the members the set holds, and adds the events of the small leaves.
void ToRemoveSet(RunContext& ctx, std::uint32_t EventNbr, std::string_view callChain);

// Adds the events of every leaf of the current tree holding at most rareEventNbr2 events, walking the tree
// from the root; a negative threshold takes no leaf. A leaf whose range does not hold its cardinal is
// reported by error54 and its events are added all the same.
void excludeSetMaker(RunContext& ctx, std::string_view callChain);

} // namespace tesmar::run
