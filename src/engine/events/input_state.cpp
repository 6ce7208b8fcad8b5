/*
 * Forwards each call to the procedure that ctx.input holds for the chosen input; bound() checks
 * the pointer first, so an unset one raises RunError with the variable's name before anything is
 * called.
 */
#include "input_state.hpp"

#include "events_context.hpp"
#include "procedure_variables.hpp"

namespace tesmar::engine {

void callInputer(EventsContext& ctx, std::uint32_t n, TdataRecord& dataRecord) {
  bound(ctx.input.inputer, "inputer")(ctx, n, dataRecord);
}

void callDataParameters(EventsContext& ctx, std::uint32_t& EventNbr, std::string_view callChain) {
  bound(ctx.input.DataParameters, "DataParameters")(ctx, EventNbr, callChain);
}

void callSetClassifiersNumbers(EventsContext& ctx, std::uint8_t i, std::uint8_t j, std::uint8_t k,
                               std::uint8_t l) {
  bound(ctx.input.setClassifiersNumbers, "setClassifiersNumbers")(ctx, i, j, k, l);
}

} // namespace tesmar::engine
