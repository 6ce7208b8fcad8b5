/*
 * Shows the streams of the input in two radio groups. streamRadiodescr fills both through
 * radDescr, which resets the items, places each stream name at the item radiogroupIdx gives and
 * selects the chosen stream.
 */
#include "stream_radio.hpp"

#include <array>
#include <string>

#include "engine/events/events_context.hpp"
#include "platform/number_forms.hpp"

namespace tesmar::mainwin {
namespace {

// The item index of stream numbers 0..11.
constexpr std::array<std::uint8_t, 12> itemOfStream{0, 1, 11, 2, 5, 4, 3, 7, 10, 9, 8, 6};

} // namespace

std::optional<std::uint8_t> radiogroupIdx(std::string_view s) {
  const std::size_t dot = s.find('.');
  if (dot == std::string_view::npos)
    return std::nullopt;
  // "2. x" gives the digits "2" and, by the table, item 11; "12. x" is out of range and gives no
  // item.
  std::string digits;
  for (char c : s.substr(0, dot))
    if (c != ' ')
      digits += c;
  const std::optional<std::int32_t> n = tryStrToInt(digits);
  if (!n || *n < 0 || *n >= std::int32_t(itemOfStream.size()))
    return std::nullopt;
  return itemOfStream[std::size_t(*n)];
}

void radDescr(EventsContext& ctx, RadioGroup& radio) {
  for (int i = 0; i < int(radio.Items().size()); ++i)
    radio.setItem(i, "XXXXXX");
  if (!ctx.input.spc_txt) {
    radio.setItemIndex(-1);
    return;
  }
  const engine::FeatureHeader& h = ctx.featureHeader;
  std::optional<std::uint8_t> chosen;
  for (std::size_t s = 0; s < h.StreamNamesArr.size(); ++s) {
    const std::optional<std::uint8_t> item = radiogroupIdx(h.StreamNamesArr[s]);
    // A name without an item, or with one beyond this group's items, is skipped.
    if (!item || *item >= radio.Items().size())
      continue;
    radio.setItem(*item, h.StreamNamesArr[s]);
    // The first stream with the chosen number is selected; with no match the index becomes -1, no
    // selection.
    if (!chosen && s < h.StreamsNbrs.size() && h.StreamsNbrs[s] == ctx.input.chosenStream)
      chosen = item;
  }
  radio.setItemIndex(chosen ? int(*chosen) : -1);
}

void streamRadiodescr(EventsContext& ctx) {
  Tform1& f = ctx.form1;
  f.RadioGroup2.setEnabled(false);
  radDescr(ctx, f.RadioGroup2);
  f.RadioGroup8.setColumns(2);
  radDescr(ctx, f.RadioGroup8);
}

} // namespace tesmar::mainwin
