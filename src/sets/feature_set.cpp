#include "feature_set.hpp"

#include <string>

namespace tesmar::sets {
namespace {

// Byte b of s; 0 beyond its length.
std::uint8_t byteOf(const TarrSet& s, std::size_t b) {
  return b < s.length() ? s.bytes()[b] : 0;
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
  // Included less excluded, cut or padded to n bytes, within 0..nc: only the bytes the result holds are
  // read, however far the included set reaches.
  TarrSet result(n);
  auto out = result.bytes();
  for (std::size_t b = 0; b < n; ++b)
    out[b] = std::uint8_t(upToNc.bytes()[b] & byteOf(MegaSetInclude, b) & ~byteOf(MegaSetExclude, b));
  return result;
}

} // namespace tesmar::sets
