// Reading an earlier run's tree file: the settings restored in the order of the header's lines with the
// controls' handlers, each malformed file of the generator with its messages and what it leaves, the exclude
// set kept to the events read now, and the choice of the file.
#include "run/tree_file/tree_file_read.hpp"

#include <gtest/gtest.h>

#include <set>

#include "gen/tree_file_gen.hpp"
#include "tree_file_fixture.hpp"

namespace tesmar::run {
namespace {

using testing::stateOf;
using testing::TreeFileTest;

// Fixture for reading tree files. A test takes the valid description in file, changes a field or
// the finished lines, puts the result on disk with write() and calls read(), which scripts the
// expected messages before it starts the reading. What the program holds beforehand (100 events,
// 15 components, an exclude set of event 50 alone) differs from what the file gives, so a restored
// value can be told from one that was left alone. The base class records the handler calls.
class TreeFileReadTest : public TreeFileTest {
public:
  // The members file and treeFile are initialised before this body runs, so it may use them
  // although they are declared at the end of the class. The base has set spc_txt to false, so 15
  // components mean the numbers 0..14, and the file's nc of 7 fits.
  TreeFileReadTest() {
    ctx.store.readEventNbr = 100;
    ctx.store.vectorsSize = 15;
    // The same input path as in the tree file: another one brings up the data source warning,
    // which read() does not script by itself.
    ctx.input.inpFileDir = file.inpFileDir;
    // Position 0 is "Empty", so a start at 1 makes a fall back to it visible.
    ctx.form1.RadioGroup3.setItemIndex(1);
    // An exclude set of the run before, with its card.
    ctx.exclude.excludeEventsMegaSet = sets::TarrSet(13);
    // Event 50 is not among the file's 0, 2 and 99, so it shows whether the old set survived. The
    // 13 bytes have the bits 0..103, enough for 100 events.
    sets::includeRange(ctx.exclude.excludeEventsMegaSet, 50, 50);
    ctx.exclude.excludeSetCard = 1;
    // RadioGroup3 has a recording handler too, so whatever its setting above recorded is dropped.
    handled.clear();
  }

  // A Centroids-free CART run of 100 events on [0..3,7], whose exclude set holds the events 0, 2 and 99.
  static gen::TreeFileText described() {
    gen::TreeFileText t;
    t.method = 0;
    t.waveFileDir = "/home/user/Oakum/w*.wav";
    t.reportFileDir = "/home/user/Tesmar/Results/old_Report.txt";
    t.wholeEventNbr = 120;
    t.heapTop = 12;
    t.centroidsNb = 3;
    t.lifterTreshold = 17;
    // Equals the highest member of the feature set below and lies within the components 0..14 of
    // the events read now.
    t.nc = 7;
    t.fftWidth = 512;
    t.winShape = 5;
    t.f0Count = 1024;
    t.f0WinShape = 2;
    t.cathValues = {"aeiou", "AB", "MF", "\x17\x2A"};
    t.featureSet = "[0..3,7]";
    t.classification = {0, 0, 1, 0, 1, 1};
    t.deconvolution = 1;
    t.standardise = 1;
    // 12.5, like the frame step 0.5 below, is exact in binary, so the tests can compare the
    // restored values with plain equality, also after a conversion to float.
    t.averagingTime = 12.5L;
    t.nbrOfFrames = 25;
    t.frameStep = 0.5L;
    t.rate = 22050;
    t.rareEventNbr1 = 4;
    t.rareEventNbr2 = 3;
    t.radioItems = {0, 0, 2, 1, 3, 2, 1, 1};
    t.cartLike = 1;
    t.excludeSetCard = 3;
    // Bits count from the lowest one of a byte: byte 0 is 5 = 1 + 4, the events 0 and 2, and byte
    // 12 is 8, bit 3, the event 12 * 8 + 3 = 99. That makes three members, as the card says, and 3
    // of 100 events stay below the 5 % that bring up a warning.
    t.excludeBytes = {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8};
    return t;
  }

  void write(const std::vector<std::string>& lines, std::string_view lineEnd = "\r\n") {
    gen::writeLines(treeFile, lines, lineEnd);
  }

  // Every control the restore sets starts away from the file's value.
  void controlsAwayFromTheFile() {
    Tform1& f = ctx.form1;
    f.RadioGroup12.setItemIndex(1);
    // The file's classification states {0, 0, 1, 0, 1, 1} clear CheckBox1, 2 and 4, so these start
    // checked, and CheckBox48, 50 and 52 with them. The boxes in the next loop start cleared for
    // the opposite reason.
    for (CheckBox* b :
         {&f.CheckBox1, &f.CheckBox48, &f.CheckBox2, &f.CheckBox50, &f.CheckBox4, &f.CheckBox52})
      b->setChecked(true);
    for (CheckBox* b : {&f.CheckBox3, &f.CheckBox51, &f.CheckBox28, &f.CheckBox53, &f.CheckBox19,
                        &f.CheckBox30, &f.CheckBox39, &f.CheckBox42})
      b->setChecked(false);
    f.RadioGroup11.setItemIndex(0);
    f.RadioGroup33.setItemIndex(0);
    f.RadioGroup4.setItemIndex(1);
    f.RadioGroup22.setItemIndex(0);
    f.RadioGroup23.setItemIndex(0);
    f.RadioGroup24.setItemIndex(0);
    f.RadioGroup25.setItemIndex(0);
    f.RadioGroup26.setItemIndex(0);
    f.RadioGroup15.setItemIndex(0);
    f.RadioGroup27.setItemIndex(0);
    // The settings above can run the recording handlers themselves; the list has to hold the calls
    // of the restore alone.
    handled.clear();
  }

  // The messages the reading shows after "Attention!" are scripted by script.
  ExcludeSetRead read(const std::function<void()>& script = {}) {
    // This message comes first for refused files as well, so it is scripted here once, with its
    // text compared as a whole. The script then adds the later messages in the order they are
    // shown. Both must be done before readExcludeSet starts, because the dialogs are answered
    // while it runs.
    platform.dialogs().expectExact(
        DlgType::Plain, "Attention!\r\nThe program works in the \"Read from an earlier obtained "
                        "quantization tree\" mode.\r\nAll settings by which the exclude set was "
                        "obtained will be automatically restoread.\r\nThe settings and the exclude "
                        "set itself are read from the tree file.");
    if (script)
      script();
    return readExcludeSet(ctx, treeFile, ">test");
  }

  // Walks up to the set's own capacity and not to the number of events read, so that a member kept
  // beyond event 99 would appear in the list and fail the comparison.
  std::vector<std::uint32_t> excluded() const {
    std::vector<std::uint32_t> e;
    for (std::uint32_t i = 0; i < ctx.exclude.excludeEventsMegaSet.capacity(); ++i)
      if (sets::inMegaSet(i, ctx.exclude.excludeEventsMegaSet))
        e.push_back(i);
    return e;
  }

  gen::TreeFileText file = described();
  // The file does not exist until a test calls write().
  std::string treeFile = path("earlier_Tree.vqt");
};

// One reading is checked in three ways: the values in the program state, their copies on the
// controls, and the sequence of handler calls. Some values have several copies that must agree,
// such as the window shape 5 in paramRec, in Form2's RadioGroup1 and in RadioGroup11.
TEST_F(TreeFileReadTest, EverySettingIsRestoredInTheOrderOfItsLinesWithTheHandlers) {
  write(gen::treeFileLines(file));
  controlsAwayFromTheFile();
  // The file names a different report, old_Report.txt, so a restore that took it over would show
  // below.
  const std::string report = ctx.report.reportFileDir;
  ASSERT_EQ(read(), ExcludeSetRead::Read);

  const Tform1& f = ctx.form1;
  EXPECT_EQ(ctx.featureHeader.WaveFileDir, "/home/user/Oakum/w*.wav");
  EXPECT_EQ(ctx.report.reportFileDir, report); // the open report keeps its name
  EXPECT_EQ(ctx.store.wholeEventNbr, 120u);
  EXPECT_EQ(ctx.tree.heapTop, 12u);
  EXPECT_EQ(ctx.session.CentroidsNb_glob, 3);
  EXPECT_EQ(ctx.treeFile.lifterTreshold, 17);
  EXPECT_EQ(f.Edit2.Text(), "3");
  EXPECT_EQ(ctx.store.nc, 7);
  for (const std::string& shown : {f.Edit1.Text(), f.Label144.Caption(), f.Label86.Caption()})
    EXPECT_EQ(shown, "7");
  EXPECT_EQ(ctx.store.FFTwindowsWidth, 512);
  EXPECT_EQ(f.Edit8.Text(), "512");
  EXPECT_EQ(ctx.featureHeader.paramRec.pWinShape, 5);
  EXPECT_EQ(ctx.featureHeader.F0Count, 1024);
  EXPECT_EQ(ctx.featureHeader.paramRec.pF0WinShape, 2);
  EXPECT_EQ(ctx.Form2.RadioGroup1.ItemIndex(), 5);
  EXPECT_EQ(f.RadioGroup11.ItemIndex(), 5);
  EXPECT_EQ(ctx.Form2.Label24.Caption(), "1024");
  EXPECT_EQ(f.RadioGroup33.ItemIndex(), 2);
  EXPECT_EQ(ctx.Form2.RadioGroup3.ItemIndex(), 2);
  // cathSet counts from 1 and cathValues from 0, hence k - 1. Both sides become sets of
  // characters, so the order in which the file lists its values does not matter.
  for (int k = 1; k <= 4; ++k) {
    std::string values;
    for (int c = 0; c < 256; ++c)
      if (ctx.registry.cathSet(k)[std::size_t(c)])
        values += char(c);
    EXPECT_EQ(std::set<char>(values.begin(), values.end()),
              std::set<char>(file.cathValues[std::size_t(k - 1)].begin(),
                             file.cathValues[std::size_t(k - 1)].end()));
  }
  EXPECT_EQ(sets::MegaSetConstructorReconstruction(ctx.sets.featureMegaSet), "[0..3,7]");
  for (const Label* l : {&f.Label112, &f.Label172, &f.Label117, &f.Label165})
    EXPECT_EQ(l->Caption(), "[0..3,7]");
  EXPECT_EQ(ctx.prep.AveragingTime, 12.5f);
  EXPECT_EQ(ctx.prep.NbrOfFrames, 25);
  EXPECT_EQ(ctx.prep.FrameStep, 0.5);
  EXPECT_EQ(ctx.featureHeader.rate, 22050);
  EXPECT_EQ(ctx.search.rareEventNbr1, 4);
  EXPECT_EQ(ctx.exclude.rareEventNbr2, 3);
  EXPECT_EQ(excluded(), (std::vector<std::uint32_t>{0, 2, 99}));
  EXPECT_EQ(ctx.exclude.excludeSetCard, 3u);
  EXPECT_EQ(f.Label49.Caption(), "3");
  EXPECT_EQ(f.Label167.Caption(), "3");
  EXPECT_EQ(f.Label6.Caption(), "Actual");
  EXPECT_EQ(f.Edit36.Text(), treeFile);

  // "&No" finds its Tag at 1 in both of its calls, so it shows nothing.
  const std::vector<std::string> order = {
      "RadioGroup12",    "Edit2",        "Edit1",        "RadioGroup11", "RadioGroup33", "CheckBox1 Tag=1",
      "CheckBox1 Tag=1", "CheckBox2",    "CheckBox2",    "CheckBox3",    "CheckBox3",    "CheckBox4",
      "CheckBox4",       "CheckBox28",   "CheckBox28",   "CheckBox19",   "CheckBox48",   "CheckBox50",
      "CheckBox51",      "CheckBox52",   "CheckBox53",   "CheckBox30",   "CheckBox30",   "CheckBox39",
      "CheckBox39",      "RadioGroup4",  "RadioGroup12", "RadioGroup22", "RadioGroup22", "RadioGroup23",
      "RadioGroup23",    "RadioGroup24", "RadioGroup24", "RadioGroup25", "RadioGroup25", "RadioGroup26",
      "RadioGroup15",    "RadioGroup27", "CheckBox42",   "CheckBox42"};
  EXPECT_EQ(handled, order);
  // The three boxes expected as "0" are those with a 0 in the file's classification; the other six
  // have a 1 in the file. All nine started with the opposite state.
  for (std::string_view box : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox28", "CheckBox19",
                               "CheckBox30", "CheckBox39", "CheckBox42"})
    EXPECT_EQ(stateOf(*f.find(box)),
              box == "CheckBox1" || box == "CheckBox2" || box == "CheckBox4" ? "0" : "1")
        << box;
  // Comparing the whole list demands these two calls, once each and in this order, with no other
  // hook called.
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{"ResponseCheckerSettings", "initWrite"}));
}

// The same lines with another line end; nc stands for the header part of the file and the excluded
// events for the set that follows it.
TEST_F(TreeFileReadTest, AFileWithLineFeedsOnlyIsReadAsWell) {
  write(gen::treeFileLines(file), "\n");
  ASSERT_EQ(read(), ExcludeSetRead::Read);
  EXPECT_EQ(ctx.store.nc, 7);
  EXPECT_EQ(excluded(), (std::vector<std::uint32_t>{0, 2, 99}));
}

// The set is as long as the events read now, whatever event count the file gives: an earlier run over more
// events keeps the members that are events now, and a huge count in the file sizes nothing.
TEST_F(TreeFileReadTest, TheExcludeSetKeepsTheEventsReadNow) {
  file.readEventNbr = 200;
  file.excludeSetCard = 2;
  // 26 bytes is (200 + 1) / 8 + 1, the size for 200 events. The same formula gives (100 + 1) / 8 +
  // 1 = 13 for the events read now, the length expected below.
  file.excludeBytes.assign(26, 0);
  file.excludeBytes[0] = 32;  // event 5
  file.excludeBytes[18] = 64; // event 150
  write(gen::treeFileLines(file));
  ASSERT_EQ(read(), ExcludeSetRead::Read);
  EXPECT_EQ(excluded(), std::vector<std::uint32_t>{5});
  EXPECT_EQ(ctx.exclude.excludeEventsMegaSet.length(), 13u);
  // The card stays the 2 that the file gives, although event 150 is dropped and one member is
  // left. No message beyond the first is scripted for this.
  EXPECT_EQ(ctx.exclude.excludeSetCard, 2u);
}

// A text events file of 8 components has the components 0..7; a feature file whose highest component is 8
// has 0..8. A tree file's nc is taken up to that, and refused beyond it with the range the events have.
TEST_F(TreeFileReadTest, TheHighestComponentDependsOnTheInputKind) {
  struct Case {
    bool featureFile;
    std::int32_t nc;
    std::string refusal; // empty: the file is read
  };
  const Case cases[] = {
      {false, 7, ""},
      {false, 8, "gives nc = 8, but the events read now have the components 0..7"},
      {false, -1, "gives nc = -1, but the events read now have the components 0..7"},
      {true, 8, ""},
      {true, 9, "gives nc = 9, but the events read now have the components 0..8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.nc) + (c.featureFile ? " feature file" : " text events file"));
    ctx.input.spc_txt = c.featureFile;
    ctx.store.vectorsSize = 8;
    // An accepted case leaves its own nc behind, so the value is put back to 3 before the next
    // one; a refusal must leave this 3 in place.
    ctx.store.nc = 3;
    file.nc = c.nc;
    write(gen::treeFileLines(file));
    if (c.refusal.empty()) {
      EXPECT_EQ(read(), ExcludeSetRead::Read);
      EXPECT_EQ(ctx.store.nc, c.nc);
      continue;
    }
    // The refusal is compared as a whole, with its closing sentence. With vectorsSize 8, an nc of
    // 8 is refused for a text events file and read for a feature file, whose range has one number
    // more.
    const ExcludeSetRead r = read([&] {
      platform.dialogs().expectExact(DlgType::Plain, "The tree file\r\n\"" + treeFile +
                                                         "\"\r\ncan not be read: its line 9 " + c.refusal +
                                                         ".\r\nNo setting has been restored and the "
                                                         "quantization is not performed.");
    });
    EXPECT_EQ(r, ExcludeSetRead::Refused);
    EXPECT_EQ(ctx.store.nc, 3);
  }
}

// One message that the reading is expected to show, and the button that answers it. Since the text
// is matched as a part, it can stop before values that do not matter to the case.
struct Message {
  DlgType type;
  std::string text; // a part of the message; "{file}" stands for the tree file's path
  Btn answer = Btn::OK;
};

// One change of the valid file and what the reading makes of it. The defaults are the outcome of
// the unchanged file, so a case states only what differs. The fields are filled by position: to
// give excluded, a case must also write refused. An empty {} there means no members, while an
// omitted card stays 3.
struct Case {
  std::string_view change;
  std::vector<Message> messages; // after the "Attention!" message
  bool refused = false;
  // After a read file: the events excluded and the card, and "Empty" chosen.
  std::vector<std::uint32_t> excluded{0, 2, 99};
  std::uint32_t card = 3;
  bool empty = false;
};

// Builds the start of a refusal for a header line. The path stays as the mark "{file}", because
// the fixture that knows the path does not exist yet when the cases are listed.
Message refusal(int line, const std::string& what) {
  return {DlgType::Plain,
          "The tree file\r\n\"{file}\"\r\ncan not be read: its line " + std::to_string(line) + " " + what};
}

// Shared by the cases in which the bytes of the set are missing, malformed or too few; the mark is
// filled in by replaced().
const std::string error45 = "Error 45, procedure \"readExcludeSet\".\r\nError during reading exclude set was "
                            "encounteread. Check the \"{file}\" file.";

// The table has two halves. A fault in the 33 header lines refuses the file. A fault in the
// exclude set after them still counts as read, with the header restored, and the case tells what
// is left of the set. For "exclude-bytes-cut" the events 0 and 2 of the first byte are there but
// 99 of the last byte is not, so two members stand against a card of 3 and a second message
// reports the difference.
std::vector<Case> cases() {
  return {
      {"empty", {refusal(1, "is missing: the file ends after line 0")}, true},
      {"header-cut", {refusal(21, "is missing: the file ends after line 20")}, true},
      {"blank-line-in-header", {refusal(12, "should begin with the four 64-bit words")}, true},
      {"method-not-a-number",
       {refusal(1, "should begin with the item index of \"Sets dividing method\"")},
       true},
      {"method-out-of-range", {refusal(1, "gives the item index 2 of \"Sets dividing method\"")}, true},
      {"events-negative", {refusal(5, "should begin with the number of events read")}, true},
      {"events-beyond-32-bits", {refusal(5, "should begin with the number of events read")}, true},
      {"groups-beyond-node-links", {refusal(8, "should begin with the heap top")}, true},
      {"heap-beyond-node-links", {refusal(8, "should begin with the heap top")}, true},
      {"line-8-short", {refusal(8, "should begin with the heap top")}, true},
      {"nc-negative", {refusal(9, "gives nc = -1")}, true},
      {"nc-beyond-vectors",
       {refusal(9, "gives nc = 60000, but the events read now have the components 0..14")},
       true},
      {"shape-out-of-range", {refusal(10, "gives the window shape 8")}, true},
      {"set-word-not-a-number", {refusal(12, "should begin with the four 64-bit words")}, true},
      {"set-word-beyond-64-bits", {refusal(13, "should begin with the four 64-bit words")}, true},
      {"feature-set-double-comma", {refusal(16, "should begin with a feature set")}, true},
      {"feature-set-absurd", {refusal(16, "should begin with a feature set")}, true},
      {"state-2", {refusal(17, "should begin with six check-box states")}, true},
      {"line-18-short", {refusal(18, "should begin with two check-box states")}, true},
      {"averaging-time-word", {refusal(20, "should begin with the averaging time")}, true},
      {"frame-step-beyond-reals", {refusal(22, "should begin with the frame step")}, true},
      {"frame-step-nan", {refusal(22, "should begin with the frame step")}, true},
      {"rate-real", {refusal(23, "should begin with the sampling rate")}, true},
      {"criterion-out-of-range",
       {refusal(27, "gives the item index 3 of \"Kind of set choice criteria\"")},
       true},
      {"cart-like-7", {refusal(33, "should begin with the state of \"Cart-like\"")}, true},
      // The set and its card stay as the run before left them.
      {"no-exclude-marker",
       {{DlgType::Plain, "The \"Exclude set\" could not be read. The existing tree\r\n{file}"}},
       false,
       {50},
       1},
      {"exclude-card-0", {{DlgType::Plain, "Error 44, procedure \"readExcludeSet\""}}, false, {}, 0, true},
      {"exclude-card-word",
       {{DlgType::Plain, "Size of the exclude set =1\r\nReading of the exclude set not completed"}},
       false,
       {50},
       1},
      {"exclude-bytes-missing",
       {{DlgType::Plain, error45},
        {DlgType::Plain, "It contains 0 members, but should contain (as read from the tree file) 3 members"}},
       false,
       {}},
      {"exclude-byte-256",
       {{DlgType::Plain, error45},
        {DlgType::Plain, "It contains 0 members, but should contain (as read from the tree file) 3 members"}},
       false,
       {}},
      {"exclude-bytes-cut",
       {{DlgType::Plain, error45},
        {DlgType::Plain, "It contains 2 members, but should contain (as read from the tree file) 3 members"}},
       false,
       {0, 2}},
      {"exclude-bytes-on-two-lines", {}},
      {"exclude-card-differs",
       {{DlgType::Plain, "It contains 3 members, but should contain (as read from the tree file) 4 members"}},
       false,
       {0, 2, 99},
       4},
      // 536870912 bytes announced, 13 there: nothing is sized from the count.
      {"exclude-huge-event-count", {{DlgType::Plain, error45}}},
      // Members beyond the events read now are not kept; OK empties the set and its card.
      {"exclude-every-event",
       {{DlgType::Warning,
         "The exclude set card (=100)  is bigger than 5% of numbers of events (=100 the 5% is=5)"}},
       false,
       {},
       0},
      {"other-input",
       {{DlgType::Warning, "The data source for the tree building, i.e. the \"/elsewhere/other.txt\""}}},
      // The set of the earlier run is one byte long.
      {"fewer-events",
       {{DlgType::Warning,
         "Actually processed data file contains more events (i.e. 100), than the one, which was "
         "used for the Exclude Set creation (i.e.1)"},
        {DlgType::Plain, "It contains 2 members, but should contain (as read from the tree file) 3 members"}},
       false,
       {0, 2}},
  };
}

// Replaces each mark, searching from the start again after every replacement. The path must
// therefore not contain "{file}" itself, or the loop would not end.
std::string replaced(std::string text, const std::string& file) {
  const std::string mark = "{file}";
  for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark))
    text.replace(at, mark.size(), file);
  return text;
}

// Runs the whole table in one fixture, so each turn first puts back what the previous case may
// have changed: the exclude set, the switch, the restored settings, the hook calls and the report
// lines.
TEST_F(TreeFileReadTest, EachMalformedFileGivesItsMessagesAndLeavesWhatItShould) {
  const std::vector<std::string> valid = gen::treeFileLines(file);
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.change);
    ctx.exclude.excludeEventsMegaSet = sets::TarrSet(13);
    sets::includeRange(ctx.exclude.excludeEventsMegaSet, 50, 50);
    ctx.exclude.excludeSetCard = 1;
    // "exclude-card-0" moves this switch to 0, so it is set to 1 again for the case that follows.
    ctx.form1.RadioGroup3.setItemIndex(1);
    // Takes the settings away from the file's values; without this, the values left by an earlier
    // case would pass for restored ones.
    scrambleRestoredSettings();
    // Scrambling has emptied the set and zeroed its card. Event 50 and card 1 are put back, so
    // that a set left as it was differs from an emptied one.
    ctx.exclude.excludeEventsMegaSet = sets::TarrSet(13);
    sets::includeRange(ctx.exclude.excludeEventsMegaSet, 50, 50);
    ctx.exclude.excludeSetCard = 1;
    hooks.calls.clear();
    report.lines.clear();
    write(gen::treeChanged(valid, c.change));
    // Taken after the last change to the settings and right before the reading, so that a refused
    // file can be compared with exactly this state.
    const std::string before = restoredState();

    const ExcludeSetRead result = read([&] {
      for (const Message& m : c.messages)
        platform.dialogs().expect(m.type, replaced(m.text, treeFile), m.answer);
    });
    // Each scripted message has been used up, so a message that failed to appear is noticed here.
    EXPECT_EQ(platform.dialogs().pending(), 0u);
    if (c.refused) {
      EXPECT_EQ(result, ExcludeSetRead::Refused);
      EXPECT_EQ(restoredState(), before);
      EXPECT_TRUE(hooks.calls.empty());
      // A refusal is also written to the report, as a single entry; the list was cleared above, so
      // entries of earlier cases do not count.
      ASSERT_EQ(report.lines.size(), 1u);
      EXPECT_TRUE(
          report.lines[0].ends_with("No setting has been restored and the quantization is not performed."));
      continue;
    }
    EXPECT_EQ(result, ExcludeSetRead::Read);
    // Scrambling set nc to 0, so the 7 shows that the header was restored even when the exclude
    // set after it could not be read.
    EXPECT_EQ(ctx.store.nc, 7);
    EXPECT_EQ(excluded(), c.excluded);
    EXPECT_EQ(ctx.exclude.excludeSetCard, c.card);
    EXPECT_EQ(ctx.form1.RadioGroup3.ItemIndex(), c.empty ? 0 : 1);
    // Whichever way the set ended, the restored criteria are bound and the options file written.
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"ResponseCheckerSettings", "initWrite"}));
  }
}

// This test writes no tree file, so the opening itself fails. The outcome must be the same as for
// a malformed header: refused, with the state unchanged and no hook called.
TEST_F(TreeFileReadTest, AFileThatCannotBeOpenedIsRefusedAsWell) {
  const std::string before = restoredState();
  EXPECT_EQ(read([&] {
              platform.dialogs().expect(DlgType::Plain, "The tree file\r\n\"" + treeFile +
                                                            "\"\r\ncan not be read: I/O error: cannot open");
            }),
            ExcludeSetRead::Refused);
  EXPECT_EQ(restoredState(), before);
  EXPECT_TRUE(hooks.calls.empty());
}

// Ties the table to the generator: a change added there without an expected outcome in cases()
// fails here by name.
TEST_F(TreeFileReadTest, EveryChangeOfTheGeneratorHasItsCase) {
  // The views outlive the vector that cases() returns, which ends with the loop. They stay valid
  // because the names in the table are string literals.
  std::set<std::string_view> covered;
  for (const Case& c : cases())
    covered.insert(c.change);
  for (const gen::TreeChange& change : gen::treeChanges())
    EXPECT_TRUE(covered.contains(change.name)) << change.name;
}

// The same oversized set is read three times with a different answer to the warning: OK empties
// the set and its card, Cancel keeps both, and Abort keeps both and asks the main window for a
// break as well.
TEST_F(TreeFileReadTest, ASetAboveFivePercentIsEmptiedKeptOrKeptWithABreak) {
  const std::vector<std::string> lines = gen::treeChanged(gen::treeFileLines(file), "exclude-every-event");
  struct Answer {
    Btn button;
    std::uint32_t card;
    std::size_t members;
    int breaks;
  };
  // The card of 104 equals 13 bytes of 8 bits, while 100 members are kept: the numbers 100..103
  // are not events read now.
  for (const Answer a :
       {Answer{Btn::OK, 0, 0, 0}, Answer{Btn::Cancel, 104, 100, 0}, Answer{Btn::Abort, 104, 100, 1}}) {
    SCOPED_TRACE(btnName(a.button));
    // The counter belongs to the fixture and adds up over the turns, so it starts from 0 for each
    // answer.
    mainWindow.breaks = 0;
    write(lines);
    ASSERT_EQ(read([&] { platform.dialogs().expect(DlgType::Warning, "is bigger than 5%", a.button); }),
              ExcludeSetRead::Read);
    EXPECT_EQ(ctx.exclude.excludeSetCard, a.card);
    EXPECT_EQ(ctx.form1.Label49.Caption(), std::to_string(a.card));
    EXPECT_EQ(excluded().size(), a.members);
    EXPECT_EQ(mainWindow.breaks, a.breaks);
  }
  // Exactly 5 % passes.
  file.excludeSetCard = 5;
  // 31 = 1 + 2 + 4 + 8 + 16 gives the events 0..4. Five of 100 events are exactly 5 %, and the
  // warning is for more than that, so read() is called without a further message.
  file.excludeBytes = {31, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  write(gen::treeFileLines(file));
  ASSERT_EQ(read(), ExcludeSetRead::Read);
  EXPECT_EQ(excluded(), (std::vector<std::uint32_t>{0, 1, 2, 3, 4}));
}

// Covers both ends of the file dialog: a chosen file, which is passed back, shown and reported,
// and a dialog given up, which ends the mode.
TEST_F(TreeFileReadTest, TheTreeFileIsChosenOrTheModeGoesBackToEmpty) {
  write(gen::treeFileLines(file));
  // Starts as a different path, so that the chosen one must have been written into it.
  std::string chosen = path("proposed.vqt");
  platform.dialogs().expectFile(false, treeFile,
                                ">test>openTreeFile>\"Open tree data file for exclude set reading\"");
  EXPECT_TRUE(openTreeFile(ctx, chosen, ">test"));
  EXPECT_EQ(chosen, treeFile);
  EXPECT_EQ(platform.dialogs().fileRequests().back().filterIndex, 4); // the tree files
  EXPECT_EQ(ctx.form1.Edit18.Text(), treeFile);
  EXPECT_FALSE(ctx.form1.Edit18.Enabled());
  EXPECT_EQ(report.lines, std::vector<std::string>{"Quantization tree file for exclude set read from \"" +
                                                   treeFile + "\""});

  report.lines.clear();
  const std::string notice =
      "Session with the mode \"Read from an earlier obtained quantization tree\" was given up, "
      "the switch \"Events exclude set treating\" was turned on to the \"Empty\" position .";
  // No file name stands for a dialog given up. The notice is scripted after it, since it is shown
  // once the choice has failed.
  platform.dialogs().expectFile(false, std::nullopt);
  platform.dialogs().expectExact(DlgType::Plain, notice);
  EXPECT_FALSE(openTreeFile(ctx, chosen, ">test"));
  // Giving up leaves the caller's path as it was, here the file chosen in the first half.
  EXPECT_EQ(chosen, treeFile);
  // The fixture started this switch at 1, so 0 comes from openTreeFile.
  EXPECT_EQ(ctx.form1.RadioGroup3.ItemIndex(), 0);
  EXPECT_EQ(report.lines, std::vector<std::string>{notice});
  EXPECT_GT(report.flushes, 0);
}

} // namespace
} // namespace tesmar::run
