// Every road of the init file's reader, as a table: the file, the messages with their answers, and the
// options that result.
#include <cmath>
#include <functional>

#include "main_fixture.hpp"
#include "sets/set_text.hpp"

namespace tesmar::mainwin::testing {
namespace {

const std::string sizesComment =
    "   (\"Vectors size\" \"Included features index treshold\"  CentroidsNb_glob,"
    "rareEventNbr1, rareEventNbr2, cath1Nbr, cath2Nbr, cath3Nbr, cath4Nbr, "
    "ComboBox1.itemIndex)";
const std::string streamComment =
    "               radio: 2, 3, 4, 5: X, Choosen stream Events exclude set treating "
    "Distortion measure Show st. dev. multipiers";
const std::string averagingComment = " (AveragingTime, NbrOfFrames, frameStep, rate, multStdDev)";

// A valid file whose values all differ from the built-in ones and from the program's start values.
const std::vector<std::string> validFile = {
    "Tesmar Init File",
    "/in/events.txt",
    "/out/tree.vqt",
    "/out/report.txt",
    "/out/prev.vqt",
    "63 20 100 0 3 5 2 9 1 0" + sizesComment,
    "7 1 0 -1" + streamComment,
    "0 0 0 0 0 -1 -1    (radio: 12, 17, 18, 22, 23, 24, 25)",
    "0 1 1 1 1 0 1 1 0 0  (checkBoxes: 1, 2, 3, 4, 28, 5, 6, 26, 7, 8)",
    "0 0 1 1 0 0 0 0 0 0 0 0  (checkBoxes: 16, 18, 22, 23, 24, 29, 30, 36, 39, 42, 45 54)",
    "[0..7]",
    "1001                  (break reading point)",
    "aa",
    "bb",
    "cc",
    "dd",
    " 2.50000000000000E+0001 5  5.00000000000000E+0000 22050  2.50000000000000E+0000" + averagingComment,
    "[2..4]",
    "[1]",
    "[0..30]",
    "[7]",
    "/out/coll.txt",
};

// Counts lines from 1, as the case names do, so n = 6 changes element 5. A number outside the file
// throws from at(). The lines are taken by value, which keeps validFile whole and lets calls be
// nested to change several lines.
std::vector<std::string> withLine(std::vector<std::string> lines, int n, std::string text) {
  lines.at(std::size_t(n) - 1) = std::move(text);
  return lines;
}

// Meant for shortening: a number above the count of lines would not fail but add empty lines at
// the end.
std::vector<std::string> upToLine(std::vector<std::string> lines, int n) {
  lines.resize(std::size_t(n));
  return lines;
}

// One message the reader must show: its kind, a part of its text, and the button pressed in reply.
// Messages that only inform keep the default OK.
struct Answer {
  DlgType type;
  std::string fragment;
  Btn answer = Btn::OK;
};

const std::string notAnInitFile = " is not an proper init file! (the first row of the file should contain "
                                  "the text \"Tesmar Init File\") \r\n";
const Answer line6Fails{DlgType::Plain, "Error 60: Some error in the procedure \"initRead\" or file \""};
// The same question with its two replies. Yes drops what was read and restores the built-in
// options, leaving initFileRead false; No keeps what was read, goes on, and leaves it true.
const Answer corruptedDefaults{DlgType::Confirmation, "is corrupted", Btn::Yes};
const Answer corruptedGoOn{DlgType::Confirmation, "is corrupted", Btn::No};

using Check = std::function<void(ProgramContext&)>;

// A sample that tells the built-in options from the valid file: 255 groups against 100, 13 frames
// against 5, item 4 against 7. The 13 frames also differ from the start value of 10, so the
// built-in options must really have been set.
void builtIn(ProgramContext& ctx) {
  EXPECT_EQ(ctx.registry.YName(1), "Y1");
  EXPECT_EQ(ctx.session.CentroidsNb_glob, 255);
  EXPECT_EQ(ctx.prep.NbrOfFrames, 13);
  EXPECT_EQ(ctx.form1.Label26.Caption(), "Default settings");
  EXPECT_EQ(ctx.form1.RadioGroup2.ItemIndex(), 4);
}

// The program's values before any option is restored.
void startValuesOfLine6(ProgramContext& ctx) {
  EXPECT_EQ(ctx.session.CentroidsNb_glob, 255);
  EXPECT_EQ(ctx.store.nc, 15);
  EXPECT_EQ(ctx.store.vectorsSize, 255);
  EXPECT_EQ(ctx.registry.cathNbr(1), 0);
}

void ncLoweredTo7(ProgramContext& ctx) {
  EXPECT_EQ(ctx.store.vectorsSize, 7);
  EXPECT_EQ(ctx.store.nc, 7);
  EXPECT_EQ(ctx.form1.Edit1.Text(), "7");
  EXPECT_EQ(ctx.form1.Label86.Caption(), "7");
}

void namesFromFile(ProgramContext& ctx) {
  EXPECT_EQ(ctx.registry.YName(1), "aa");
  EXPECT_EQ(ctx.form1.Edit30.Text(), "aa");
  EXPECT_EQ(ctx.form1.CheckBox2.Caption(), "aa");
  EXPECT_EQ(ctx.registry.YName(4), "dd");
}

// One row of the table. The file and the replies go in; initFileRead and the check say what must
// come out. The budget has a default so that rows which do not care about memory can leave it off.
struct ReadCase {
  const char* name;
  std::optional<std::string> file; // nothing: no file
  std::vector<Answer> dialogs;
  // Also true when there is no file at all; false when the file is refused or the user chooses the
  // built-in options.
  bool initFileRead;
  Check check;
  std::optional<std::uint64_t> memoryBudget{}; // nothing: the platform's
};

// Each row becomes a test of its own, named after its first field, so the names must stay
// different from one another.
const ReadCase readCases[] = {
    {"a valid file restores every line",
     crlfLines(validFile),
     {},
     true,
     [](ProgramContext& ctx) {
       namesFromFile(ctx);
       EXPECT_EQ(ctx.session.CentroidsNb_glob, 100);
       EXPECT_EQ(ctx.store.nc, 20);
       EXPECT_EQ(ctx.form1.RadioGroup2.ItemIndex(), 7);
       EXPECT_EQ(ctx.form1.RadioGroup8.ItemIndex(), 7);
       EXPECT_EQ(ctx.form1.RadioGroup10.ItemIndex(), 1);
       EXPECT_EQ(ctx.input.BreakReadingPoint, 1000);
       EXPECT_EQ(ctx.prep.NbrOfFrames, 5);
       EXPECT_EQ(ctx.featureHeader.rate, 22050);
       EXPECT_EQ(sets::MegaSetConstructorReconstruction(ctx.sets.featureMegaSet), "[0..6,8..20]");
       EXPECT_EQ(ctx.collection.Table2CollectionFileDir, "/out/coll.txt");
       EXPECT_EQ(ctx.form1.Edit36.Text(), "/out/prev.vqt");
       EXPECT_NE(ctx.form1.Label26.Caption(), "Default settings");
     }},
    {"no file: the built-in options",
     std::nullopt,
     {{DlgType::Plain, " does not exists.\r\n"}},
     true,
     builtIn},
    {"an empty file is not an init file", "", {{DlgType::Plain, notAnInitFile}}, false, builtIn},
    {"a file under 128 bytes is not an init file",
     crlfLines(upToLine(validFile, 5)),
     {{DlgType::Plain, notAnInitFile}},
     false,
     builtIn},
    {"another first line",
     crlfLines(withLine(validFile, 1, "Tesmar init file")),
     {{DlgType::Plain, notAnInitFile}},
     false,
     builtIn},
    {"a number of line 6 that does not convert",
     crlfLines(withLine(validFile, 6, "63 20 1OO 0 3 5 2 9 1 0")),
     {line6Fails},
     true,
     [](ProgramContext& ctx) {
       // The third number is written with two letters O, so it does not convert.
       startValuesOfLine6(ctx);
       EXPECT_EQ(ctx.form1.RadioGroup2.ItemIndex(), 7) << "line 7 is read";
       namesFromFile(ctx);
     }},
    {"line 6 cut short",
     crlfLines(withLine(validFile, 6, "63 20 100")),
     {line6Fails},
     true,
     [](ProgramContext& ctx) { startValuesOfLine6(ctx); }},
    {"no group to divide into",
     crlfLines(withLine(validFile, 6, "63 20 0 0 3 5 2 9 1 0")),
     {line6Fails},
     true,
     [](ProgramContext& ctx) {
       // Zero converts well as a number but is refused as a count of groups, with the same message
       // and the same result as text that is no number.
       startValuesOfLine6(ctx);
       namesFromFile(ctx);
     }},
    {"more groups than a run can have",
     crlfLines(withLine(validFile, 6, "63 20 65536 0 3 5 2 9 1 0")),
     {line6Fails},
     true,
     startValuesOfLine6},
    {"run arrays that never fit the memory",
     crlfLines(withLine(validFile, 6, "65535 20 65535 0 3 255 255 255 255 0")),
     {line6Fails},
     true,
     startValuesOfLine6},
    // The threshold's field lowers a threshold beyond the vectors' size, also when it already showed the
    // stored text and so fired no handler; line 12 fails before the feature sets' lines would lower it too.
    {"a threshold beyond the vectors' size the field already showed, reading goes on",
     crlfLines(withLine(withLine(validFile, 6, "7 15 100 0 3 5 2 9 1 0"), 12, "x")),
     {corruptedGoOn},
     true,
     ncLoweredTo7},
    {"a threshold beyond the vectors' size, reading goes on",
     crlfLines(withLine(withLine(validFile, 6, "7 20 100 0 3 5 2 9 1 0"), 12, "x")),
     {corruptedGoOn},
     true,
     ncLoweredTo7},
    {"line 8 corrupted, defaults chosen",
     crlfLines(withLine(validFile, 8, "0 0 x 0 0 -1 -1")),
     {corruptedDefaults},
     false,
     builtIn},
    // Line 8 left the method without an item, which keeps the heap of line 6's 3,200 groups; the built-in
    // options then ask only for what they need themselves (1,021 nodes of 256 components), never for that
    // heap with their own vectors' size, which a 64 MiB budget cannot hold.
    {"the built-in options after a large heap and no method",
     crlfLines(withLine(withLine(withLine(validFile, 6, "6 1 3200 0 3 5 2 9 1 0"), 8, "-1 0 0 0 0 -1 -1"), 12,
                        "x")),
     {corruptedDefaults},
     false,
     [](ProgramContext& ctx) {
       builtIn(ctx);
       EXPECT_EQ(ctx.runSizes.nodeHeapTop, 1021u);
       EXPECT_EQ(ctx.runSizes.components, 256u);
       EXPECT_EQ(ctx.form1.Edit16.Text(), "1021");
     },
     std::uint64_t(64) << 20},
    {"line 8 corrupted, reading goes on",
     crlfLines(withLine(validFile, 8, "0 0 x 0 0 -1 -1")),
     {corruptedGoOn},
     true,
     [](ProgramContext& ctx) {
       EXPECT_EQ(ctx.form1.RadioGroup2.ItemIndex(), 7) << "line 7 came before";
       EXPECT_EQ(ctx.form1.CheckBox6.Checked(), true) << "lines 9 and 10 are skipped";
       namesFromFile(ctx);
       EXPECT_EQ(ctx.input.BreakReadingPoint, 1000);
     }},
    // Line 8 chose a classifier for a criterion without one; a whole reading clears it, so does this one.
    {"line 9 corrupted after line 8, reading goes on",
     crlfLines(withLine(withLine(validFile, 8, "0 0 0 0 0 1 -1"), 9, "0 1 1 1")),
     {corruptedGoOn},
     true,
     [](ProgramContext& ctx) {
       EXPECT_EQ(ctx.form1.RadioGroup22.ItemIndex(), 0);
       EXPECT_EQ(ctx.form1.RadioGroup24.ItemIndex(), -1);
       EXPECT_FALSE(ctx.form1.RadioGroup24.Enabled());
     }},
    // Line 7 chose the multipliers, which the method kept at its start value does without; a whole reading
    // runs the method's handler after line 7, so does this one.
    {"line 8 corrupted after line 7 chose multipliers, reading goes on",
     crlfLines(withLine(withLine(validFile, 7, "0 0 0 0"), 8, "0 0 x 0 0 -1 -1")),
     {corruptedGoOn},
     true,
     [](ProgramContext& ctx) { EXPECT_EQ(ctx.form1.RadioGroup5.ItemIndex(), -1); }},
    // A time beyond the 32-bit reals would be kept as an infinity that the file cannot hold again.
    {"an averaging time beyond the reals, reading goes on",
     crlfLines(withLine(validFile, 17, " 1.5E+0100 5 5.0 22050 2.5")),
     {corruptedGoOn},
     true,
     [](ProgramContext& ctx) { EXPECT_TRUE(std::isfinite(ctx.prep.AveragingTime)); }},
    {"line 17 corrupted, defaults chosen",
     crlfLines(withLine(validFile, 17, " 2.5E+0001 five 5.0 22050 2.5")),
     {corruptedDefaults},
     false,
     builtIn},
    {"line 17 corrupted, reading goes on",
     crlfLines(withLine(validFile, 17, " 2.5E+0001 five 5.0 22050 2.5")),
     {corruptedGoOn},
     true,
     [](ProgramContext& ctx) {
       namesFromFile(ctx);
       EXPECT_EQ(ctx.session.CentroidsNb_glob, 100);
       EXPECT_EQ(ctx.prep.NbrOfFrames, 10) << "the start value: line 17 did not convert";
       EXPECT_EQ(sets::MegaSetConstructorReconstruction(ctx.sets.InsertMegaSet), "[]")
           << "lines 18 to 22 are not read";
     }},
    {"a break point that cannot be lowered by one",
     crlfLines(withLine(validFile, 12, "-2147483648")),
     {corruptedDefaults},
     false,
     builtIn},
    {"items outside their radio groups are clamped",
     crlfLines(withLine(withLine(validFile, 7, "20 1 -5 -1"), 9, "256 3 1 1 1 0 1 1 0 0")),
     {},
     true,
     [](ProgramContext& ctx) {
       // 20 lies beyond the last item and becomes 11, while -5 becomes -1, which means no item.
       // Neither brings a message, so a file with such numbers still counts as read.
       EXPECT_EQ(ctx.form1.RadioGroup2.ItemIndex(), 11);
       EXPECT_EQ(ctx.form1.RadioGroup4.ItemIndex(), -1);
       EXPECT_FALSE(ctx.form1.CheckBox1.Checked()) << "the low byte of 256 is 0";
       EXPECT_TRUE(ctx.form1.CheckBox2.Checked());
     }},
    {"numbers keep their low 16 bits",
     crlfLines(withLine(validFile, 7, "65543 65537 0 -1")),
     {},
     true,
     [](ProgramContext& ctx) {
       // 65543 is 65536 + 7 and 65537 is 65536 + 1, so 7 and 1 remain. The cut comes before the
       // limit to the group's items; otherwise 65543 would end as the last item.
       EXPECT_EQ(ctx.form1.RadioGroup2.ItemIndex(), 7);
       EXPECT_EQ(ctx.form1.RadioGroup3.ItemIndex(), 1);
     }},
    {"a name longer than 7 characters",
     crlfLines(withLine(validFile, 13, "ABCDEFGHIJ")),
     {},
     true,
     [](ProgramContext& ctx) {
       // The three characters beyond the seventh are dropped without a message, and the field
       // shows the shortened name.
       EXPECT_EQ(ctx.registry.YName(1), "ABCDEFG");
       EXPECT_EQ(ctx.form1.Edit30.Text(), "ABCDEFG");
     }},
    {"a file that ends after line 12",
     crlfLines(upToLine(validFile, 12)),
     {},
     true,
     [](ProgramContext& ctx) {
       EXPECT_EQ(ctx.input.BreakReadingPoint, 1000);
       EXPECT_EQ(ctx.registry.YName(2), "");
       EXPECT_EQ(ctx.prep.NbrOfFrames, 0);
       EXPECT_EQ(ctx.prep.FrameStep, 0.0);
       EXPECT_EQ(ctx.collection.Table2CollectionFileDir, "");
     }},
    {"the degressive threshold stored off",
     crlfLines(withLine(validFile, 10, "0 0 0 1 0 0 0 0 0 0 0 0")),
     {{DlgType::Plain,
       "The checkbox \"Degressive isolation  treshold of set cardinals\" is not checked, check it if "
       "you want this function should to work"}},
     true,
     [](ProgramContext& ctx) {
       EXPECT_FALSE(ctx.form1.CheckBox19.Checked());
       EXPECT_FALSE(ctx.form1.CheckBox20.Checked());
       EXPECT_EQ(ctx.form1.Label158.Caption(),
                 "Degressive isolation  treshold of set cardinals is switched off");
     }},
    {"step and node sets reaching the largest member",
     crlfLines(withLine(withLine(validFile, 18, "[0..2147483647]"), 19, "[2147483647]")),
     {},
     true,
     [](ProgramContext& ctx) {
       // Member 0 is dropped from the steps, while the largest 32-bit integer stays in both sets.
       // Code that walks these sets must stop at that member, because one step further overflows.
       EXPECT_EQ(sets::MegaSetConstructorReconstruction(ctx.sets.InsertMegaSet), "[1..2147483647]");
       EXPECT_EQ(sets::MegaSetConstructorReconstruction(ctx.sets.fissionMegaSet), "[2147483647]");
     }},
    // The defaults switch "Show iteration progress" back on at start: its hint stays unspoken.
    {"the built-in options after the progress was stored off",
     crlfLines(withLine(withLine(validFile, 10, "0 0 1 0 0 0 0 0 0 0 0 0"), 17, "x")),
     {corruptedDefaults},
     false,
     [](ProgramContext& ctx) {
       builtIn(ctx);
       EXPECT_TRUE(ctx.form1.CheckBox9.Checked());
       EXPECT_TRUE(ctx.form1.CheckBox23.Checked());
     }},
};

// GoogleTest finds this by its name and shows the case's name in its reports; without it a failing
// case would be printed as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.name;
}

class InitRead : public ProgramTest, public ::testing::WithParamInterface<ReadCase> {};

// Everything the reader depends on is set before the call: the file, the replies in the order the
// messages come, and the memory limit. The reader is called directly, not through a program start,
// so options it leaves alone still have their start values.
TEST_P(InitRead, MessagesAnswersAndOptions) {
  const ReadCase& c = GetParam();
  if (c.file)
    writeInitFile(*c.file);
  for (const Answer& a : c.dialogs)
    platform.dialogs().expect(a.type, a.fragment, a.answer);
  if (c.memoryBudget)
    platform.memory().setLimit(*c.memoryBudget);
  initRead(ctx, ">test");
  EXPECT_EQ(ctx.mainWindow.initFileRead, c.initFileRead);
  c.check(ctx);
}

// GoogleTest accepts only letters, digits and underscores in these names, so the free text of a
// case has to pass through caseName first.
INSTANTIATE_TEST_SUITE_P(Roads, InitRead, ::testing::ValuesIn(readCases),
                         [](const auto& info) { return caseName(info.param.name); });

// The built-in options size the run arrays once, after the last of them: memory that even they cannot have
// is still refused, and the program ends.
using InitDefaults = ProgramTest;

// The limit is 1 MiB, against the 64 MiB in which the table's case with the same options succeeds.
// The message must come before the halt, so it is expected ahead of the call that throws.
TEST_F(InitDefaults, BuiltInOptionsThatDoNotFitTheMemoryAreRefused) {
  platform.memory().setLimit(std::uint64_t(1) << 20);
  platform.dialogs().expect(DlgType::Plain, "Error 47");
  EXPECT_THROW(initDefaults(ctx), ProgramHalt);
}

} // namespace
} // namespace tesmar::mainwin::testing
