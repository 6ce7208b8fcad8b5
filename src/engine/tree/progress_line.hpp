#pragma once
// The one-line progress report that the division routines write after every pass and every stored division
// into the main window's progress memo.
#include <cstdint>
#include <string_view>

#include "tree_types.hpp"

namespace tesmar {
struct TreeContext;
} // namespace tesmar

namespace tesmar::engine {

// The marks of the routines that write the line.
inline constexpr std::string_view markFindBestDivision = "- FD";
inline constexpr std::string_view markFindBestDivisionCartLike = "trialFD";
inline constexpr std::string_view markCARTbestDivision = "trialCD";
inline constexpr std::string_view markTrialStored = "trialTC";
inline constexpr std::string_view markFixedStored = "fixedTC";
inline constexpr std::string_view markFixedStoredCartLike = "- TC";
inline constexpr std::string_view markNodesFix = "fixed!NF";

// The progress of a division of node fatherID into sets of k1 and k2 events with centroids v1 and v2 and
// mean distances distance1 and distance2, written only while "Show iteration &progress" is checked: the
// father's fissionDistance becomes dist(v1, v2), the line replaces the third line of Memo2 and, with "Show
// history" checked, is appended to Memo1; then the message queue runs. fix is the writer's mark: one that
// ends in "D" (a division still in progress) shows no child nodes.
void ShowIterationProgress(TreeContext& ctx, std::uint32_t k1, std::uint32_t k2, std::uint32_t iterNbr0,
                           std::uint32_t fatherID, const TmeanVector& v1, const TmeanVector& v2,
                           double distance1, double distance2, std::uint16_t optComponentNbr0,
                           std::string_view fix);

} // namespace tesmar::engine
