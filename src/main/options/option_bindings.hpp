#pragma once
// The algorithm choices of the options bound to the engine's procedure variables: the criteria of set choice
// and feature choice, the response checker that values a stored trial division, and the set-choice strategy.
#include "forms/form1.hpp"

namespace tesmar {
struct ProgramContext;
} // namespace tesmar

namespace tesmar::mainwin {

// SetChoiceDivisionEvaluation from "Kind of set choice criteria" (RadioGroup22),
// FeaturesChoiceDivisionEvaluation from "Kind of features choice criterion" (RadioGroup23); an item outside
// 0..2 leaves the variable unchanged.
void bindSetChoiceCriterion(ProgramContext& ctx);
void bindFeaturesChoiceCriterion(ProgramContext& ctx);

// ResponseChecker from the set-choice criterion and its classifier (RadioGroup24).
void SetResponse(ProgramContext& ctx);
// SetResponse for CART, and for Centroids with "Cart-like"; otherwise the checker stays as it is.
void ResponseCheckerSettings(ProgramContext& ctx);
// A classifier outside the categories: the distortion checker, the feature criterion and the set criterion's
// copies on their first item, and error51.
void elsErr(ProgramContext& ctx);
// InspectTree from the method, "Cart-like", the set-choice criterion and radio, its classifier.
void inspectTreeSettings(ProgramContext& ctx, const RadioGroup& radio);

} // namespace tesmar::mainwin
