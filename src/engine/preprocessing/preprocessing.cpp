#include "preprocessing.hpp"

#include <cmath>

#include "platform/checked.hpp"
#include "preprocess_context.hpp"

namespace tesmar::engine {
void standardise(EventsContext& ctx, TsingleArr& vect) {
  const sets::TarrSet& features = ctx.sets.featureMegaSet;
  const std::int32_t nc = ctx.store.nc;
  if (ctx.form1.CheckBox45.Checked())
    at(vect, 0) = 0;
  long double k = 0, s = 0, q = 0;
  for (std::int32_t j = 0; j <= nc; ++j)
    if (sets::inMegaSet(std::uint32_t(j), features)) {
      long double x = at(vect, j);
      k += 1;
      s += x;
      q += x * x;
    }
  long double mean = s / k;
  long double variance = q / k - mean * mean;
  long double deviation = std::sqrt(variance);
  // A variance of 0 (or one slightly negative by rounding, or NaN without feature components) zeroes all.
  bool spread = variance > 0;
  for (std::int32_t j = 0; j <= nc; ++j) {
    float& x = at(vect, j);
    x = spread && sets::inMegaSet(std::uint32_t(j), features) ? float((x - mean) / deviation) : 0.0f;
  }
}

void constantContributionRemove(PreprocessContext& ctx, Panel& panel, TsingleArr& vect, std::uint32_t n,
                                std::string& xDescr) {
  PreprocessState& p = ctx.prep;
  if (p.NbrOfFrames <= 0)
    throw RangeError("the number of averaged points is not above 0");
  TmeanVector& slot = at(p.History, n % std::uint32_t(p.NbrOfFrames));
  const long double frames = p.NbrOfFrames;
  FloatMatrix& list = ctx.store.vectList;
  // Each component's update (the old contribution out of the mean, the new one in, the mean off the value)
  // touches that component alone, so one pass per component gives the same numbers as a pass per update.
  // vectList rows may be shorter than the vector (a feature file's lists have nc + 1 columns); components
  // beyond nc are not stored there.
  for (std::uint32_t j = 0; j <= ctx.store.vectorsSize; ++j) {
    if (!sets::inMegaSet(j, ctx.sets.featureMegaSet))
      continue;
    long double& mean = at(p.meanVector, j);
    long double& contribution = at(slot, j);
    float& x = at(vect, j);
    mean -= contribution;
    contribution = x / frames;
    mean += contribution;
    x = float(x - mean);
    if (j < list.cols())
      list.at(n, j) = x;
  }
  if (ctx.form1.CheckBox13.Checked())
    window(ctx.hooks).showModifiedInput(panel, ctx.form1.CheckBox39.Checked(), xDescr);
}

void minMaxReset(PreprocessContext& ctx) {
  for (std::uint32_t j = 0; j <= ctx.store.vectorsSize; ++j)
    at(ctx.prep.MinMax, j) = {32767.0f, -32768.0f};
  ctx.prep.minMaxEmpty = true;
}

void minMaxDetermination(PreprocessContext& ctx, TdataRecord& dataRecord, std::uint32_t i) {
  PreprocessState& p = ctx.prep;
  for (std::int32_t j = 0; j <= ctx.store.nc; ++j) {
    float v = at(dataRecord.vect, j);
    TMinMax& m = at(p.MinMax, j);
    // Until its component has met a number, a value takes both extremes: a value that is not a number
    // compares false with everything and would otherwise hold them for good.
    if (p.minMaxEmpty || std::isnan(m.min)) {
      m = {v, v};
      continue;
    }
    if (v < m.min)
      m.min = v;
    if (v > m.max)
      m.max = v;
  }
  p.minMaxEmpty = false;
  for (int k = 1; k <= cathVariables; ++k)
    dataRecord.dCath(k) = at(ctx.store.eventcath(k), i);
}

void stepWait(EventsContext& ctx) {
  CheckBox& stepwise = ctx.form1.CheckBox15;
  if (!stepwise.Checked())
    return;
  ctx.platform.waitUntil([&] { return !stepwise.Checked() || ctx.input.showNextVect; });
  ctx.input.showNextVect = false;
}

} // namespace tesmar::engine
