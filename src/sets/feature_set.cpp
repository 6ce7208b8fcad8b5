#include "feature_set.hpp"

#include <string>

namespace tesmar::sets {
namespace {

// The first n bytes of s, padded with zero bytes: a longer set is cut silently.
TarrSet resized(TarrSet s, std::size_t n) {
  s.setLength(n);
  return s;
}

} // namespace

TarrSet featuresMegaSetTotal(const TarrSet& MegaSetInclude, const TarrSet& MegaSetExclude,
                             std::uint16_t vectorsSize, std::int32_t& nc, Edit& ncField, Label& ncEcho) {
  if (nc > vectorsSize) {
    nc = vectorsSize;
    ncField.setText(std::to_string(nc));
    ncEcho.setCaption(ncField.Text());
  }
  const std::size_t n = (std::size_t(vectorsSize) + 1) / 8 + 1;
  TarrSet upToNc(n);
  if (nc >= 0) // nc <= vectorsSize < 8 * n here
    includeRange(upToNc, 0, std::uint32_t(nc));
  TarrSet chosen = resized(diffMegaSet(MegaSetInclude, MegaSetExclude), n);
  TarrSet result;
  MegaSetInterSection(upToNc, chosen, result);
  return result;
}

} // namespace tesmar::sets
