#pragma once
// The frames of the three step plots of a run (distortion, information radius, recognition error), their
// vertical ranges with the information-radius ceilings, and the points the curves of a run start from.
#include <cstdint>
#include <string_view>

namespace tesmar {
class CheckBox;
struct RunContext;
} // namespace tesmar

namespace tesmar::run {

// The largest information radius in bits that a leaf can reach for a category of M values, the ceiling of
// its curve; 0 when the category is off, and for a category without values.
double IRmax(std::uint16_t M, const CheckBox& checkBox);

// The largest of four values.
double stretch(double a, double b, double c, double d);

// The information-radius ceilings and the ranges of the radius and error plots for a run of eventNbr events.
void frameStretches(RunContext& ctx, std::uint32_t eventNbr);

// Draws the three frames through the main window, unless an earlier run's frames are to be drawn over
// ("Overlay graphs", check10) and the error reference has not changed since.
void Frames(RunContext& ctx, bool check10, std::string_view callChain);

// Before a run's steps: lines the plot panels up, draws the frames and sets the start points of the step
// curves and the per-leaf curves, and the per-cent factor of the run's eventNbr events.
void outputGraphDataPrepare(RunContext& ctx, std::uint32_t eventNbr, std::string_view callChain);

} // namespace tesmar::run
