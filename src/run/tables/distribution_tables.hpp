#pragma once
// Tables 1.1.1 to 1.4.4 of the report: the saved rows of the distributions, one table per measure and
// categorical variable.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/events/event_store.hpp"
#include "platform/num_locale.hpp"
#include "run/state/distributions_state.hpp"

namespace tesmar {
struct RunContext;
} // namespace tesmar

namespace tesmar::run {

// A cell of these tables: 0 when the value is 0 to ten decimals, a whole value as the whole number, both
// right-aligned in 10; any other value in the exponent form of 6 digits with the shortest exponent and the
// locale's separator, unpadded.
std::string distrCell(float value, const NumLocale& loc);

// One table for rows 0..groupNbr of rowsArr, while "For all cathegories" is chosen and checkBoxChecked.
void DistributionsTableToReport(RunContext& ctx, bool checkBoxChecked, std::string_view tableId,
                                std::string_view stepSum, std::string_view parameter, std::string_view YName,
                                std::uint8_t cathNbr, std::uint16_t groupNbr, const TresultsDistr& rowsArr,
                                const engine::TcharList& cathCodeList);

// After a run's steps, unless "&No" is checked: the sixteen tables for rows 0..step, with the line on the
// leaves per class value between Tables 1.3.4 and 1.4.1.
void distributionTablesToReport(RunContext& ctx, std::uint16_t step);

} // namespace tesmar::run
