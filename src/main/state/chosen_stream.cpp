/*
 * Finds the chosen stream in the file's header and sorts stream numbers into kinds.
 */
#include "chosen_stream.hpp"

#include "engine/events/events_context.hpp"

namespace tesmar::mainwin {

std::size_t chosenSlot(const EventsContext& ctx) {
  const auto& numbers = ctx.featureHeader.StreamsNbrs;
  for (std::size_t s = 0; s < numbers.size(); ++s)
    if (numbers[s] == ctx.input.chosenStream)
      return s;
  // Slot 0 also stands for no match or an empty list, so callers must check it against their
  // array, as chosenDrawing does.
  return 0;
}

const engine::TdrawingsParam* chosenDrawing(const EventsContext& ctx) {
  const std::size_t slot = chosenSlot(ctx);
  const auto& drawings = ctx.featureHeader.drawingsArr;
  return slot < drawings.size() ? &drawings[slot] : nullptr;
}

StreamKind kindOf(int stream) {
  switch (stream) {
  case 0:
    return StreamKind::Signal;
  case 1:
  case 3:
  case 4:
  case 5:
  case 6:
  case 11:
    return StreamKind::Spectrum;
  case 7:
  case 8:
  case 9:
  case 10:
    return StreamKind::Cepstrum;
  // Number 2 and numbers outside 0..11 end here.
  default:
    return StreamKind::Other;
  }
}

} // namespace tesmar::mainwin
