// The text of the tree file's header and node blocks, apart from any program state: every setting reads back
// as written, and each line that cannot be read or taken says which and why.
#include "engine/tree/tree_file_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/number_forms.hpp"
#include "sets/set_text.hpp"

namespace tesmar::engine {
namespace {

TcharSet setOf(std::string_view characters) {
  TcharSet s;
  // The element type is unsigned char because a plain char may be signed: "\xBF" has to index
  // element 191, not a negative one.
  for (unsigned char c : characters)
    s[c] = true;
  return s;
}

// Settings off the beaten track: values at the ends of their types, items of none, reals that need all their
// digits and sets whose words are negative.
TreeFileHeader unusualHeader() {
  TreeFileHeader h;
  h.method = 0;
  h.WaveFileDir = "/home/user/wave files/*.wav";
  h.inpFileDir = "/home/user/events.2024.spc";
  h.reportFileDir = "/home/user/Tesmar/Results/report3.txt";
  // This and the sizes below sit at the upper ends the parser takes: 4294967295 events, heap top
  // 32767, 8191 groups and threshold 65535. The fault cases further down go past these same ends
  // and are refused.
  h.readEventNbr = 4294967295u;
  h.wholeEventNbr = 0;
  h.heapTop = 32767;
  h.centroidsNb = 8191;
  h.lifterTreshold = 65535;
  h.nc = 255;
  h.FFTwindowsWidth = 65535;
  h.pWinShape = 7;
  h.F0Count = 512;
  h.pF0WinShape = 3;
  // The characters 63, 127, 191 and 255 each occupy the top bit of a different 64-bit word, so
  // each of the four words is negative in one of the sets. The blank in the last string is a
  // member and also ends the hex escape; without it "\xFFa" would be read as one longer escape.
  h.cathSets = {setOf("?"), setOf("\x7F"), setOf("\xBF\x81"), setOf("\xFF aZ")};
  h.featureMegaSet = sets::TarrSet(32);
  sets::includeRange(h.featureMegaSet, 0, 3);
  sets::includeRange(h.featureMegaSet, 200, 255);
  h.classification = {true, false, true, false, true, false};
  h.deconvolution = true;
  h.standardise = false;
  h.averagingManner = -1;
  // A 32-bit real cannot hold this literal exactly: it stores the neighbour 12.3456792831..., and
  // that is the value the written line shows.
  h.AveragingTime = 12.3456789f;
  h.NbrOfFrames = -7;
  h.FrameStep = 100.0 / 3.0;
  h.rate = 2147483647;
  // The smallest 32-bit integer is spelled as a subtraction because the literal 2147483648 does
  // not itself fit an int.
  h.rareEventNbr1 = -2147483647 - 1;
  h.rareEventNbr2 = 0;
  h.radioItems = {0, 0, 2, 1, -1, 3, 1, 0};
  h.cartLike = true;
  return h;
}

TreeHeaderTexts someTexts() {
  TreeHeaderTexts t;
  t.methodCaption = "Sets dividing method";
  t.methodItems = {"CART", "Centroids"};
  t.streamItem = 3;
  t.streamName = "6. Mels from smoothed PS (msPS)";
  t.streamCaption = "X, Choosen stream";
  t.winShapeName = "Rectangle";
  t.f0WinShapeName = "Flat_Top";
  t.classificationCaptions = "No, Cath. 1-4; Degressive";
  t.deconvolutionCaption = "Deconvolution";
  t.standardiseCaption = "Standardise events";
  t.averagingLabels = {"a", "b", "c", "d", "e"};
  t.radioCaptions = {"r4", "r12", "r22", "r23", "r24", "r25", "r26", "r27"};
  t.cartLikeCaption = "Cart-like";
  return t;
}

TEST(TreeFileText, EverySettingOfTheHeaderReadsBackAsWritten) {
  const TreeFileHeader h = unusualHeader();
  const std::vector<std::string> lines = treeHeaderLines(h, someTexts());
  ASSERT_EQ(lines.size(), 33u);
  const ParsedTreeHeader p = parseTreeHeader(lines);
  // The fault is dereferenced only when the assertion fails, since gtest evaluates the streamed
  // message in that case alone; so there is always a fault to print.
  ASSERT_FALSE(p.fault) << p.fault->line << " " << p.fault->what;
  const TreeFileHeader& r = p.header;
  EXPECT_EQ(r.method, h.method);
  EXPECT_EQ(r.WaveFileDir, h.WaveFileDir);
  EXPECT_EQ(r.inpFileDir, h.inpFileDir);
  EXPECT_EQ(r.reportFileDir, h.reportFileDir);
  EXPECT_EQ(r.readEventNbr, h.readEventNbr);
  EXPECT_EQ(r.wholeEventNbr, h.wholeEventNbr);
  EXPECT_EQ(r.heapTop, h.heapTop);
  EXPECT_EQ(r.centroidsNb, h.centroidsNb);
  EXPECT_EQ(r.lifterTreshold, h.lifterTreshold);
  EXPECT_EQ(r.nc, h.nc);
  EXPECT_EQ(r.FFTwindowsWidth, h.FFTwindowsWidth);
  EXPECT_EQ(r.pWinShape, h.pWinShape);
  EXPECT_EQ(r.F0Count, h.F0Count);
  EXPECT_EQ(r.pF0WinShape, h.pF0WinShape);
  EXPECT_EQ(r.cathSets, h.cathSets);
  // The set is compared through its constructor text, which shows the members themselves whatever
  // storage the parsed set was given. The header also keeps the text as read, checked next.
  EXPECT_EQ(sets::MegaSetConstructorReconstruction(r.featureMegaSet), "[0..3,200..255]");
  EXPECT_EQ(r.featureSetText, "[0..3,200..255]");
  EXPECT_EQ(r.classification, h.classification);
  EXPECT_EQ(r.deconvolution, h.deconvolution);
  EXPECT_EQ(r.standardise, h.standardise);
  EXPECT_EQ(r.averagingManner, h.averagingManner);
  // The two reals come back exactly: the full real form keeps every digit a 32-bit real needs, and a 64-bit
  // one reads back as the same 15 digits.
  EXPECT_EQ(r.AveragingTime, h.AveragingTime);
  // Fifteen digits need not give back the identical 64-bit value for 100/3, so the two are
  // compared as text and not as numbers.
  EXPECT_EQ(realStr(r.FrameStep), realStr(h.FrameStep));
  EXPECT_EQ(r.NbrOfFrames, h.NbrOfFrames);
  EXPECT_EQ(r.rate, h.rate);
  EXPECT_EQ(r.rareEventNbr1, h.rareEventNbr1);
  EXPECT_EQ(r.rareEventNbr2, h.rareEventNbr2);
  EXPECT_EQ(r.radioItems, h.radioItems);
  EXPECT_EQ(r.cartLike, h.cartLike);
  // Writing the parsed header again must give the same lines, which ties the reader and the writer
  // together over the whole block and not just field by field.
  EXPECT_EQ(treeHeaderLines(r, someTexts()), lines);
}

TEST(TreeFileText, TheLinesStandAsTheReadersExpectThem) {
  const std::vector<std::string> l = treeHeaderLines(unusualHeader(), someTexts());
  EXPECT_EQ(l[0], "0 Sets dividing method: 0 - \"CART\", 1 - \"Centroids\"");
  EXPECT_EQ(l[4], "4294967295 of data vectors which were read from the teaching events file");
  EXPECT_EQ(l[6],
            "3 6. Mels from smoothed PS (msPS) - analysed feature, radiogroup \"X, Choosen stream\" item "
            "index and the item's name");
  // Each number is right-aligned in five columns with one blank between, hence the two blanks
  // before 8191.
  EXPECT_EQ(l[7], "32767  8191 65535 - heap size, centroids number, lifter treshold ");
  EXPECT_EQ(l[8], "255 -  number of considered components (nc)");
  EXPECT_EQ(l[9],
            "65535 7 512 3 wave FFT windows width, wave FFT windows shape (\"Rectangle\"), F0 FFT windows "
            "width, F0 FFT windows shape (\"Flat_Top\")");
  // A set holding the character 64 i + 63 makes word i negative.
  EXPECT_EQ(l[11], "-9223372036854775808 0 0 0 cath1");
  EXPECT_EQ(l[12], "0 -9223372036854775808 0 0 cath2");
  EXPECT_EQ(l[13], "0 0 -9223372036854775806 0 cath3");
  // Word 0 holds the blank (32), 2^32 = 4294967296. Word 1 holds 'a' (97, bit 33) and 'Z' (90, bit
  // 26), 8589934592 + 67108864 = 8657043456. Word 3 holds 255 in its sign bit.
  EXPECT_EQ(l[14], "4294967296 8657043456 0 -9223372036854775808 cath4");
  EXPECT_EQ(l[16], "     1      0      1      0      1      0 No, Cath. 1-4; Degressive");
  EXPECT_EQ(l[17], "     1      0  Deconvolution; Standardise events; ");
  EXPECT_EQ(l[18], "    -1 a");
  // The real form has a sign column, blank for a positive value, then 15 significant digits and a
  // four-digit exponent.
  EXPECT_EQ(l[19], " 1.23456792831421E+0001 b");
  EXPECT_EQ(l[21], " 3.33333333333333E+0001 d");
  EXPECT_EQ(l[23], "-2147483648 0 rareEventNbr1, rareEventNbr2");
  EXPECT_EQ(l[28], "    -1 r24");
  EXPECT_EQ(l[32], "     1 Cart-like");
}

TEST(TreeFileText, ALineThatDoesNotHoldItsSettingsSaysWhatItShouldHold) {
  struct Case {
    int line;
    std::string text;
    std::string what; // the start of the fault
  };
  const Case cases[] = {
      {1, "", "should begin with the item index of \"Sets dividing method\", but it reads \"\""},
      {1, "1Sets dividing method", "should begin with the item index"},
      {5, "-1 of data vectors", "should begin with the number of events read (0..4294967295)"},
      {5, "4294967296 of data vectors", "should begin with the number of events read"},
      {6, "1.5 wholeEventNbr", "should begin with the number of events announced"},
      {8, "    4  8192     0 - heap size",
       "should begin with the heap top (0..32767), the number of groups "
       "(0..8191) and the lifter threshold (0..65535)"},
      {8, "40000     2     0", "should begin with the heap top"},
      {8, "    4     2", "should begin with the heap top"},
      {8, "    4     2 65536", "should begin with the heap top"},
      {9, "x -  number of considered components (nc)", "should begin with the highest feature component"},
      {10, "512 256 0 0", "should begin with the FFT window width (0..65535), the window shape (0..255)"},
      {12, "0 x 0 0 cath1", "should begin with the four 64-bit words of the value set of category 1"},
      {15, "9223372036854775808 0 0 0 cath4",
       "should begin with the four 64-bit words of the value set of "
       "category 4"},
      {16, "[0,,2]",
       "should begin with a feature set in set-constructor text with members up to 65535, such "
       "as [0..15] (Procedure \"MegaSetConstructor\" error: Here \"0,,\" Comma can follow digits "
       "only! (now it follows the \",\"))"},
      {16, "[0..2000000000]", "should begin with a feature set"},
      {16, "[0..65536]", "should begin with a feature set"},
      {17, "     1      0      1      0      2      0",
       "should begin with six check-box states, each 0 or 1"},
      {18, "     0", "should begin with two check-box states"},
      {20, "Nan b", "should begin with the averaging time, a real"},
      {20, " 1.0E+0039 b", "should begin with the averaging time, a real"},
      {22, "1.0E+9999", "should begin with the frame step, a real"},
      {22, ".5", "should begin with the frame step, a real"},
      {23, "16000.5 Wave", "should begin with the sampling rate (an integer)"},
      {24, "2", "should begin with the isolation and the elimination thresholds"},
      {27, "     x r22", "should begin with the item index of \"Kind of set choice criteria\""},
      {31, "", "should begin with the item index of the set choice's \"Training\""},
      {33, "     7 Cart-like", "should begin with the state of \"Cart-like\", 0 or 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line) + ": " + c.text);
    // Each case parses into a header of its own, so that nothing an earlier line stored can affect
    // it.
    TreeFileHeader h;
    const std::optional<std::string> fault = parseTreeHeaderLine(c.line, c.text, h);
    ASSERT_TRUE(fault.has_value());
    // Only the start is compared, because several cases shorten the expected message; the whole
    // fault is printed if it differs.
    EXPECT_TRUE(fault->starts_with(c.what)) << *fault;
  }
  // Text behind the numbers is a comment; lines 2-4, 7 and 11 take any text.
  TreeFileHeader h;
  for (int line : {2, 3, 4, 7, 11})
    EXPECT_FALSE(parseTreeHeaderLine(line, "\t 1x,, [", h)) << line;
  // Tabs and runs of blanks separate the numbers as well as the writer's fixed columns do, so a
  // file edited by hand still reads.
  EXPECT_FALSE(parseTreeHeaderLine(8, "  4\t 2  0 trailing text", h));
  EXPECT_EQ(h.centroidsNb, 2);
  EXPECT_FALSE(parseTreeHeaderLine(20, "1e2", h));
  EXPECT_EQ(h.AveragingTime, 100.0f);
}

TEST(TreeFileText, AShortFileLacksTheFirstLineItDoesNotHave) {
  std::vector<std::string> lines = treeHeaderLines(unusualHeader(), someTexts());
  lines.resize(20);
  const ParsedTreeHeader p = parseTreeHeader(lines);
  ASSERT_TRUE(p.fault);
  EXPECT_EQ(p.fault->line, 21);
  EXPECT_EQ(p.fault->what, "is missing: the file ends after line 20");
  EXPECT_EQ(parseTreeHeader({}).fault->line, 1);
}

TEST(TreeFileText, TheChecksRefuseWhatTheProgramCannotTake) {
  TreeHeaderLimits limits;
  // This limit is the highest allowed value itself, while the item limits below are counts: two
  // method items allow the indices 0 and 1, eight window shapes 0 to 7.
  limits.highestComponent = 255;
  limits.methodItems = 2;
  limits.winShapeItems = 8;
  limits.f0WinShapeItems = 8;
  limits.averagingItems = 1;
  limits.radioItems = {2, 2, 3, 3, 4, 4, 2, 2};
  TreeFileHeader h = unusualHeader();
  h.averagingManner = 0;
  // Most of these are the last item of their group, one less than its count, and the final -1
  // stands for none, which is allowed too.
  h.radioItems = {1, 0, 2, 2, 3, 3, 1, -1};
  // The unchanged header must pass first; otherwise a fault found below could not be put down to
  // the one setting its case changes.
  EXPECT_FALSE(checkTreeHeader(h, limits));

  struct Case {
    std::function<void(TreeFileHeader&)> change;
    int line;
    std::string what;
  };
  const Case cases[] = {
      {[](TreeFileHeader& x) { x.method = 2; }, 1,
       "gives the item index 2 of \"Sets dividing method\", which has the items 0..1 (or -1 for none)"},
      {[](TreeFileHeader& x) { x.nc = 256; }, 9,
       "gives nc = 256, but the events read now have the components 0..255"},
      {[](TreeFileHeader& x) { x.nc = -1; }, 9,
       "gives nc = -1, but the events read now have the components 0..255"},
      {[](TreeFileHeader& x) { x.pWinShape = 8; }, 10,
       "gives the window shape 8, but the shapes are numbered 0..7"},
      {[](TreeFileHeader& x) { x.pF0WinShape = 200; }, 10,
       "gives the F0 window shape 200, but the shapes are numbered 0..7"},
      {[](TreeFileHeader& x) { x.averagingManner = 1; }, 19,
       "gives the item index 1 of the averaging manner, which has the items 0..0 (or -1 for none)"},
      {[](TreeFileHeader& x) { x.radioItems[4] = 4; }, 29,
       "gives the item index 4 of \"Classifier for set choice\", which has the items 0..3 (or -1 for none)"},
      {[](TreeFileHeader& x) { x.radioItems[7] = -2; }, 32,
       "gives the item index -2 of the features choice's \"Training\", which has the items 0..1 (or -1 for "
       "none)"},
  };
  for (const Case& c : cases) {
    // The change is made to a copy, so the cases do not add up and their order does not matter.
    TreeFileHeader x = h;
    c.change(x);
    const std::optional<LineFault> f = checkTreeHeader(x, limits);
    ASSERT_TRUE(f) << c.what;
    EXPECT_EQ(f->line, c.line);
    EXPECT_EQ(f->what, c.what);
  }
}

TEST(TreeFileText, ANodeBlockReadsBackItsCentroid) {
  Tnode n{.son = -5, .brother = 6};
  TnodeProps p;
  p.leafIdx = 4;
  p.maxCaths = {1, 2, 3, 255};
  p.OptComponentNbr = 2;
  p.fissionDistance = 2.0;
  // The lines of a block are made one after another in one buffer, each replacing the one before.
  std::string line = "a line longer than any of the block's, left by the writer in its buffer before";
  nodeHeadingLine(line, 12, {"phon", "person", "gender", "age"});
  EXPECT_EQ(line,
            "   12 node nbr; next row: son, brother, leafIdx, phon, person, gender, age OptComponentNbr, "
            "fission distance");
  // The numbers follow the order the heading names: son, brother, leafIdx, the four categories,
  // OptComponentNbr and the fission distance. Two blanks precede the distance, a separator and the
  // empty sign column.
  nodeLinksLine(line, n, p);
  EXPECT_EQ(line, " -5 6 4 1 2 3 255 2  2.00000000000000E+0000");
  EXPECT_TRUE(isNodeHeading("   12 node nbr; next row", 12));
  // The node number must fill exactly five columns: "   12" is taken, "  12", one blank short, is
  // not.
  EXPECT_FALSE(isNodeHeading("  12 node nbr; next row", 12));
  centroidLine(line, -0.25L);
  EXPECT_EQ(line, " -2.50000000000000E-0001");
  // -0.25 is exact in binary and in 15 digits, so here the values themselves can be compared.
  EXPECT_EQ(parseCentroidLine(line), -0.25L);
  EXPECT_EQ(parseCentroidLine("\t1.5 "), 1.5L);
  // Unlike a header line, a centroid line may hold nothing behind its number except blanks, so "
  // 1.5 x" fails. The last text is beyond the range of a long double.
  for (const char* bad : {"", " Nan", " +Inf", " 1.5 x", " .5", "1.5E+99999"})
    EXPECT_FALSE(parseCentroidLine(bad)) << bad;
}

} // namespace
} // namespace tesmar::engine
