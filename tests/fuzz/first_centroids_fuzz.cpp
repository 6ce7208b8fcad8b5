// An earlier tree file read for the first division's two centroids of a Centroids run. The first byte
// chooses the dividing method the run has now; the rest is the file.
//
// After any file: a file refused shows exactly one message (the method or the features differ, or the file
// is not a tree of this run) and one taken shows none; only the components in use change, each to a number.
#include <cmath>

#include "engine/division/first_centroids.hpp"
#include "fuzz_support.hpp"

using namespace tesmar;
using namespace tesmar::fuzz;

namespace {

// The components of the run now: its feature set [0..1,3] up to nc = 3, of events of 6 components.
const std::vector<std::uint32_t> components{0, 1, 3};
constexpr std::size_t vectorComponents = 6;
constexpr long double untouched = -7.25L;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1)
    return 0;
  static const std::vector<DialogKind> kinds{catalogueKind(1), catalogueKind(39)};
  FuzzPlatform& platform = FuzzPlatform::forRun(kinds);
  const std::filesystem::path path = platform.write("earlier.vqt", bytesOf(data + 1, size - 1));

  static EngineContext ctx{platform};
  static QuietLayers quiet(ctx);
  const ForgetAtEnd forget{platform.dialogs(), &quiet};
  renewEngineState(ctx);
  quiet.renew();
  ctx.form1.RadioGroup12.setItemIndex(data[0] & 1);
  ctx.initial.treeFileDir = path.string();
  ctx.measures.featureComponents = components;
  engine::TmeanVector centroid1(vectorComponents, untouched), centroid2(vectorComponents, untouched);

  const bool taken = engine::readFirstCentroids(ctx, centroid1, centroid2);
  const std::size_t messages = platform.dialogs().messages().size();
  check(taken ? messages == 0 : messages == 1,
        taken ? "centroids taken with a message" : "a tree file refused without exactly one message");
  for (std::size_t j = 0; j < vectorComponents; ++j) {
    const bool inUse = std::find(components.begin(), components.end(), j) != components.end();
    for (const engine::TmeanVector* c : {&centroid1, &centroid2}) {
      if (!inUse)
        check((*c)[j] == untouched, "a component not in use was changed");
      else if (taken)
        check(!std::isnan((*c)[j]), "a centroid taken as not a number");
    }
  }
  return 0;
}
