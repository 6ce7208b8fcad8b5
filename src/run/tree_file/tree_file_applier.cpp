#include "tree_file_applier.hpp"

#include <algorithm>
#include <string>

#include "engine/memory/ram_resources.hpp"
#include "errors/catalogue.hpp"
#include "errors/text_utils.hpp"
#include "platform/checked.hpp"

namespace tesmar::run {
namespace {

using std::to_string;

// The click handler called by the restore, on top of the one the new state ran by itself.
void callClick(Control& c) {
  if (c.OnClick)
    c.OnClick();
}

void setChecked(CheckBox& box, bool checked) {
  box.setChecked(checked);
  callClick(box);
}

void setItem(RadioGroup& group, int item) {
  group.setItemIndex(item);
  callClick(group);
}

// The settings of the header, in the order of its lines, each control with its handlers.
void applySettings(RunContext& ctx, const engine::TreeFileHeader& h, std::string_view callChain) {
  Tform1& f = ctx.form1;
  TForm2& g = ctx.Form2;
  engine::FeatureHeader& fh = ctx.featureHeader;

  f.RadioGroup12.setItemIndex(h.method);
  fh.WaveFileDir = h.WaveFileDir;
  // Line 3 holds the input path as a header line can hold it.
  if (h.inpFileDir != errors::keptOnItsLine(ctx.input.inpFileDir))
    errors::error67(ctx, h.inpFileDir, ctx.input.inpFileDir, callChain);
  if (h.readEventNbr < ctx.store.readEventNbr)
    errors::error68(ctx, h.readEventNbr, ctx.store.readEventNbr, callChain);
  ctx.store.wholeEventNbr = h.wholeEventNbr;

  ctx.tree.heapTop = h.heapTop;
  ctx.session.CentroidsNb_glob = std::uint16_t(h.centroidsNb);
  ctx.treeFile.lifterTreshold = h.lifterTreshold;
  f.Edit2.setText(to_string(h.centroidsNb));
  ctx.store.nc = h.nc;
  f.Edit1.setText(to_string(h.nc));
  f.Label144.setCaption(to_string(h.nc));
  f.Label86.setCaption(to_string(h.nc));

  ctx.store.FFTwindowsWidth = h.FFTwindowsWidth;
  fh.paramRec.pWinShape = h.pWinShape;
  fh.F0Count = h.F0Count;
  fh.paramRec.pF0WinShape = h.pF0WinShape;
  f.Edit8.setText(to_string(h.FFTwindowsWidth));
  g.RadioGroup1.setItemIndex(h.pWinShape);
  g.Label24.setCaption(to_string(h.F0Count));
  f.RadioGroup11.setItemIndex(h.pWinShape);
  f.RadioGroup33.setItemIndex(h.pF0WinShape);
  g.RadioGroup3.setItemIndex(h.pF0WinShape);

  for (int k = 1; k <= engine::cathVariables; ++k)
    ctx.registry.cathSet(k) = h.cathSets[engine::cathIndex(k)];
  ctx.sets.featureMegaSet = h.featureMegaSet;
  for (Label* l : {&f.Label112, &f.Label172, &f.Label117, &f.Label165})
    l->setCaption(h.featureSetText);

  // "&No" clears its Tag when its handler ends: the Tag is set again before the call made here.
  f.CheckBox1.setTag(1);
  f.CheckBox1.setChecked(h.classification[0]);
  f.CheckBox1.setTag(1);
  callClick(f.CheckBox1);
  CheckBox* categories[] = {&f.CheckBox2, &f.CheckBox3, &f.CheckBox4, &f.CheckBox28};
  for (std::size_t i = 0; i < 4; ++i)
    setChecked(*categories[i], h.classification[i + 1]);
  f.CheckBox19.setChecked(h.classification[5]);
  f.CheckBox48.setChecked(f.CheckBox1.Checked());
  CheckBox* twins[] = {&f.CheckBox50, &f.CheckBox51, &f.CheckBox52, &f.CheckBox53};
  for (std::size_t i = 0; i < 4; ++i)
    twins[i]->setChecked(categories[i]->Checked());

  setChecked(f.CheckBox30, h.deconvolution);
  setChecked(f.CheckBox39, h.standardise);
  f.ComboBox1.setItemIndex(h.averagingManner);
  ctx.prep.AveragingTime = h.AveragingTime;
  ctx.prep.NbrOfFrames = h.NbrOfFrames;
  ctx.prep.FrameStep = h.FrameStep;
  fh.rate = h.rate;
  ctx.search.rareEventNbr1 = h.rareEventNbr1;
  ctx.exclude.rareEventNbr2 = h.rareEventNbr2;

  const std::array<int, 8>& item = h.radioItems;
  f.RadioGroup4.setItemIndex(item[0]);
  setItem(f.RadioGroup12, item[1]);
  setItem(f.RadioGroup22, item[2]);
  setItem(f.RadioGroup23, item[3]);
  setItem(f.RadioGroup24, item[4]);
  setItem(f.RadioGroup25, item[5]);
  f.RadioGroup26.setItemIndex(item[6]);
  f.RadioGroup15.setItemIndex(item[6]);
  f.RadioGroup27.setItemIndex(item[7]);
  setChecked(f.CheckBox42, h.cartLike);
}

} // namespace

engine::TreeHeaderLimits treeHeaderLimits(const RunContext& ctx) {
  const Tform1& f = ctx.form1;
  const TForm2& g = ctx.Form2;
  engine::TreeHeaderLimits l;
  l.highestComponent = ctx.input.spc_txt ? ctx.store.vectorsSize : ctx.store.vectorsSize - 1;
  l.methodItems = f.RadioGroup12.ItemCount();
  l.winShapeItems = std::min(g.RadioGroup1.ItemCount(), f.RadioGroup11.ItemCount());
  l.f0WinShapeItems = std::min(g.RadioGroup3.ItemCount(), f.RadioGroup33.ItemCount());
  l.averagingItems = f.ComboBox1.ItemCount();
  l.radioItems = {f.RadioGroup4.ItemCount(),  f.RadioGroup12.ItemCount(), f.RadioGroup22.ItemCount(),
                  f.RadioGroup23.ItemCount(), f.RadioGroup24.ItemCount(), f.RadioGroup25.ItemCount(),
                  f.RadioGroup26.ItemCount(), f.RadioGroup27.ItemCount()};
  return l;
}

void applyTreeHeader(RunContext& ctx, const engine::TreeFileHeader& h, std::string_view callChain) {
  // The threshold's field sizes the run arrays when its text changes, long before the classification boxes
  // and "Cart-like" follow the file: sized then, they would be sized for a mixture of the file's settings and
  // the window's, which may ask for far more memory than either (Error 47 ends the program). They are sized
  // once, for the file's settings, when a handler asked for it.
  bool sizingAsked = false;
  {
    const engine::RunArraysHeld held(ctx);
    applySettings(ctx, h, callChain);
    sizingAsked = held.sizingAsked();
  }
  if (sizingAsked)
    engine::RAMresources(ctx, narrow<std::uint16_t>(ctx.session.CentroidsNb_glob), callChain);
}

} // namespace tesmar::run
