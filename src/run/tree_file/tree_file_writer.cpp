/*
 * Turns the state held in RunContext into the text of a tree file, without changing that state.
 * writeTreeFile collects the settings and the captions into two records, has the engine make the
 * header lines from them, and then lets one helper after another append its section to the same
 * TextWriter. The order of those calls is the layout of the file. The header's nc and feature set
 * are the same ones that choose the centroid lines further down, so both parts have to come from
 * one unchanged context.
 */
#include "tree_file_writer.hpp"

#include <string>

#include "errors/text_utils.hpp"
#include "platform/checked.hpp"
#include "platform/number_forms.hpp"

namespace tesmar::run {
namespace {

using engine::cathVariables;

// Item i of a group, or nothing when the group has no such item.
std::string itemOr(const ItemsControl& group, int i) {
  // The test for a negative index has to come before the cast, which would turn -1 into a huge
  // position.
  return i >= 0 && i < group.ItemCount() ? group.Items()[std::size_t(i)] : std::string();
}

// The name of a window shape: the item of the Data Reader's shape group, without accelerator marks.
std::string shapeName(const RunContext& ctx, int shape) {
  // A shape number outside the group gives an empty name, through itemOr.
  return errors::delAmpers(itemOr(ctx.Form2.RadioGroup1, shape));
}

// One selected index for each group passed, in the order of the arguments.
template <class... Groups> std::array<int, sizeof...(Groups)> itemIndexes(const Groups&... g) {
  return {g.ItemIndex()...};
}

void writeLeafList(const RunContext& ctx, TextWriter& out) {
  const engine::LeafTotals& t = ctx.totals;
  std::string line;
  // Leaf addresses are counted from 1, so entry 0 is never written. Without leaves the line is
  // still written, empty, and the sections keep their number of lines.
  for (std::uint32_t i = 1; i <= t.leafNodeNbr; ++i)
    line += " " + uintStr(at(t.leafNodes, i));
  out.writeLine("Leaves nodes addresses:");
  out.writeLine(line);
}

// The set's bytes for the events read, each as a number; a byte beyond the set's length is 0.
void writeExcludeSet(const RunContext& ctx, TextWriter& out) {
  const ExcludeSetState& x = ctx.exclude;
  out.writeLine("Exclude set:");
  out.writeLine(uintStr(x.excludeSetCard) + "  Exclude set card");
  std::string line;
  // A card of 0 leaves the line empty instead of filling it with zeros.
  if (x.excludeSetCard > 0) {
    const std::span<const std::uint8_t> bytes = x.excludeEventsMegaSet.bytes();
    // The last byte needed, inclusive. With 20 events read, 21 / 8 = 2, so bytes 0..2 are written,
    // which cover the numbers 0..23 and so event 20 too. The widening comes before the + 1, so the
    // sum cannot wrap in a narrower type.
    const std::uint64_t last = (std::uint64_t(ctx.store.readEventNbr) + 1) / 8;
    for (std::uint64_t i = 0; i <= last; ++i)
      line += " " + uintStr(i < bytes.size() ? bytes[i] : 0);
  }
  out.writeLine(line);
}

// The names, the value counts and every code's character as the code lists hold them.
void writeCategories(const RunContext& ctx, TextWriter& out) {
  const engine::CategoryRegistry& r = ctx.registry;
  out.writeLine("Classification variable names (4 pieces):");
  for (int k = 1; k <= cathVariables; ++k)
    out.writeLine(errors::keptOnItsLine(r.YName(k)));
  std::string counts;
  for (int k = 1; k <= cathVariables; ++k)
    counts += uintStr(r.cathNbr(k)) + " ";
  out.writeLine(counts + "numbers of cathegory values ");
  out.writeLine("Cathegory hash tables:");
  for (int k = 1; k <= cathVariables; ++k) {
    const engine::TcharList& codes = r.cath(k).CodeList;
    // The codes' heading repeats the variable's name, so it needs the same treatment as in the
    // list of names above.
    out.writeLine(errors::keptOnItsLine(r.YName(k)) + " codes list:");
    std::string line;
    // Each code takes two characters, itself and a blank: 3 values make the codes 0..3 and a line
    // of 8 characters.
    line.reserve(2 * (r.cathNbr(k) + 1u));
    // The bound is inclusive, since code 0 is written besides the codes 1..cathNbr. Code j thus
    // stands at offset 2 * j of the line.
    for (std::size_t j = 0; j <= r.cathNbr(k); ++j) {
      // The code goes out as a raw character, not as a number. A list shorter than the count is
      // filled up with zero characters, so the offsets stay valid.
      line += char(j < codes.size() ? codes[j] : 0);
      line += ' ';
    }
    out.writeLine(line);
  }
}

// The feature file's codes and identity lists; a text input has no streams, whatever a feature file read
// earlier left.
void writeStreamConditions(const RunContext& ctx, TextWriter& out) {
  const engine::FeatureHeader& h = ctx.featureHeader;
  out.writeLine("Out and standardise check boxes states codes");
  out.writeLine(uintStr(h.allNormChecksStatesCode) + " " + uintStr(h.allOutChecksStatesCode));
  out.writeLine(
      "Rigid and weak identity conditions lists for output streams in analysed teaching data sample");
  // spc_txt is true for a feature file. With 0 streams the headings below are still written, each
  // followed by an empty line.
  const std::size_t streams = ctx.input.spc_txt ? h.nbrOfStreams : 0;
  std::string rigid, weak;
  for (std::size_t s = 0; s < streams; ++s) {
    rigid += uintStr(h.c[s]) + " ";
    weak += uintStr(h.d[s]) + " ";
  }
  out.writeLine("Rigid identity conditions list :");
  out.writeLine(rigid);
  out.writeLine("Weak identity conditions list :");
  out.writeLine(weak);
}

void writeTree(const RunContext& ctx, TextWriter& out, std::uint16_t nc) {
  const engine::TreeStore& tree = ctx.tree;
  // A node's heading starts its block: a name may not end it early.
  std::array<std::string, cathVariables> names;
  for (int k = 1; k <= cathVariables; ++k)
    names[engine::cathIndex(k)] = errors::keptOnItsLine(ctx.registry.YName(k));
  out.writeLine(engine::treeMarker);
  // Every line of the nodes is made in one buffer: a new text for each took an allocation a line.
  std::string line;
  // Nodes go out in the order of their addresses, the root's address 0 first and heapTop included.
  for (std::uint32_t i = 0; i <= tree.heapTop; ++i) {
    const engine::TnodeProps& p = tree.props(i);
    engine::nodeHeadingLine(line, i, names);
    out.writeLine(line);
    engine::nodeLinksLine(line, tree.node(i), p);
    out.writeLine(line);
    out.writeLine(engine::centroidMarker);
    // Only components in the feature set get a line, and centroidLine receives the value without
    // its number. With nc = 3 and the set [0,2] a node has two lines, for components 0 and 2, and
    // only the header's set tells which is which. The 32-bit j can pass an nc of 65535, where a
    // 16-bit counter would wrap and never end.
    for (std::uint32_t j = 0; j <= nc; ++j)
      if (sets::inMegaSet(j, ctx.sets.featureMegaSet)) {
        engine::centroidLine(line, at(p.centroid, j));
        out.writeLine(line);
      }
  }
}

void writeLeafSets(const RunContext& ctx, TextWriter& out) {
  const engine::TreeStore& tree = ctx.tree;
  const engine::LeafTotals& t = ctx.totals;
  out.writeLine("Leaf Node Sets -----------------------------------------");
  for (std::uint32_t i = 1; i <= t.leafNodeNbr; ++i) {
    const std::uint32_t node = at(t.leafNodes, i);
    const engine::TnodeProps& p = tree.props(node);
    out.writeLine("node nbr=" + uintStr(node));
    // The loop below indexes sbl without a check of its own, so the positions are checked first.
    engine::checkPositions(tree.sbl, p.lb, p.hb);
    // Both ends belong to the leaf: lb = 4 and hb = 6 write the three entries at positions 4, 5
    // and 6.
    for (std::uint64_t k = p.lb; k <= p.hb; ++k)
      out.writeLine(uintStr(tree.sbl[k]));
  }
}

} // namespace

// centroidsNb and nc come from the caller because they depend on the moment of the save;
// everything else is read from the context as it stands.
engine::TreeFileHeader currentTreeHeader(const RunContext& ctx, std::uint16_t centroidsNb, std::uint16_t nc) {
  const Tform1& f = ctx.form1;
  const engine::FeatureHeader& fh = ctx.featureHeader;
  const engine::PreprocessState& prep = ctx.prep;
  engine::TreeFileHeader h;
  h.method = f.RadioGroup12.ItemIndex();
  h.WaveFileDir = fh.WaveFileDir;
  h.inpFileDir = ctx.input.inpFileDir;
  h.reportFileDir = ctx.report.reportFileDir;
  h.readEventNbr = ctx.store.readEventNbr;
  h.wholeEventNbr = ctx.store.wholeEventNbr;
  h.heapTop = ctx.tree.heapTop;
  h.centroidsNb = centroidsNb;
  h.lifterTreshold = ctx.treeFile.lifterTreshold;
  h.nc = nc;
  h.FFTwindowsWidth = ctx.store.FFTwindowsWidth;
  h.pWinShape = fh.paramRec.pWinShape;
  h.F0Count = fh.F0Count;
  h.pF0WinShape = fh.paramRec.pF0WinShape;
  // The variables are numbered from 1, and cathIndex turns that number into the array position.
  for (int k = 1; k <= cathVariables; ++k)
    h.cathSets[engine::cathIndex(k)] = ctx.registry.cath(k).Set;
  h.featureMegaSet = ctx.sets.featureMegaSet;
  // The flags are told apart by position alone, so the order of the boxes matters, with CheckBox19
  // last.
  h.classification = {f.CheckBox1.Checked(), f.CheckBox2.Checked(),  f.CheckBox3.Checked(),
                      f.CheckBox4.Checked(), f.CheckBox28.Checked(), f.CheckBox19.Checked()};
  h.deconvolution = f.CheckBox30.Checked();
  h.standardise = f.CheckBox39.Checked();
  h.averagingManner = f.ComboBox1.ItemIndex();
  h.AveragingTime = prep.AveragingTime;
  h.NbrOfFrames = prep.NbrOfFrames;
  h.FrameStep = prep.FrameStep;
  h.rate = fh.rate;
  h.rareEventNbr1 = ctx.search.rareEventNbr1;
  h.rareEventNbr2 = ctx.exclude.rareEventNbr2;
  // These eight groups must stay in the order of radioCaptions in currentHeaderTexts, or a setting
  // would be labelled with another group's caption.
  h.radioItems = itemIndexes(f.RadioGroup4, f.RadioGroup12, f.RadioGroup22, f.RadioGroup23, f.RadioGroup24,
                             f.RadioGroup25, f.RadioGroup26, f.RadioGroup27);
  h.cartLike = f.CheckBox42.Checked();
  return h;
}

engine::TreeHeaderTexts currentHeaderTexts(const RunContext& ctx) {
  const Tform1& f = ctx.form1;
  engine::TreeHeaderTexts t;
  t.methodCaption = f.RadioGroup12.Caption();
  t.methodItems = {itemOr(f.RadioGroup12, 0), itemOr(f.RadioGroup12, 1)};
  t.streamItem = f.RadioGroup2.ItemIndex();
  // A text input has no stream to choose, so a fixed text replaces the name whatever the group
  // shows.
  t.streamName =
      ctx.input.spc_txt ? itemOr(f.RadioGroup2, t.streamItem) : "One stream data from the text file";
  t.streamCaption = f.RadioGroup2.Caption();
  t.winShapeName = shapeName(ctx, ctx.featureHeader.paramRec.pWinShape);
  t.f0WinShapeName = shapeName(ctx, ctx.featureHeader.paramRec.pF0WinShape);
  t.classificationCaptions = f.Label119.Caption() + f.CheckBox19.Caption();
  t.deconvolutionCaption = f.CheckBox30.Caption();
  t.standardiseCaption = f.CheckBox39.Caption();
  // The labels are taken by position, and Label99 comes before Label98 on purpose of that order:
  // sorting them by number would swap two captions.
  t.averagingLabels = {f.Label95.Caption(), f.Label96.Caption(), f.Label97.Caption(), f.Label99.Caption(),
                       f.Label98.Caption()};
  t.radioCaptions = {f.RadioGroup4.Caption(),  f.RadioGroup12.Caption(), f.RadioGroup22.Caption(),
                     f.RadioGroup23.Caption(), f.RadioGroup24.Caption(), f.RadioGroup25.Caption(),
                     f.RadioGroup26.Caption(), f.RadioGroup27.Caption()};
  t.cartLikeCaption = f.CheckBox42.Caption();
  return t;
}

void writeTreeFile(const RunContext& ctx, TextWriter& out, std::uint16_t centroidsNb, std::uint16_t nc) {
  for (const std::string& line :
       engine::treeHeaderLines(currentTreeHeader(ctx, centroidsNb, nc), currentHeaderTexts(ctx)))
    out.writeLine(line);
  writeLeafList(ctx, out);
  writeExcludeSet(ctx, out);
  writeCategories(ctx, out);
  writeStreamConditions(ctx, out);
  writeTree(ctx, out, nc);
  // The optional section comes last, so the sections before it are the same with or without it.
  if (ctx.form1.CheckBox24.Checked())
    writeLeafSets(ctx, out);
}

} // namespace tesmar::run
