// How the catalogue's frame and the entries with rules of their own behave beyond the single texts of the
// golden table: when copies go into the report, cuts, silences, computed values and the text variants.
#include <cmath>
#include <limits>
#include <set>

#include "catalogue_fixture.hpp"
#include "errors/catalogue.hpp"
#include "errors/catalogue_frame.hpp"
#include "errors/catalogue_table.hpp"
#include "platform/text1250.hpp"

namespace tesmar::errors::testing {
namespace {

// Checks what depends on the program's state or on the size of a value, each test on a Fixture of
// its own. A test queues the dialogs it expects with the button to answer, calls an entry, then
// reads the last text and the shared log. Where nothing else is asserted the queued expectation is
// the check, since it holds a piece the shown text must contain. Closing, hiding or removing the
// report, or taking away the main window, separates what an entry shows from what it copies or
// requests.
class Catalogue : public Fixture {
protected:
  ScriptedDialogs& dialogs = platform.dialogs();
  // Needs at least one dialog shown before, as back() on an empty list is undefined.
  const std::string& lastText() { return dialogs.shown().back().text; }
};

TEST_F(Catalogue, HasItsFiftyOneNumbers) {
  std::set<int> numbers;
  for (const EntryDef& e : catalogue()) {
    numbers.insert(e.nr);
    // Compares addresses: the lookup must give the table's own row, not an equal copy.
    EXPECT_EQ(&entry(e.nr), &e);
    if (e.handsTo) {
      // A handsTo of 0 means no hand-over, so handing on ends after one step.
      EXPECT_EQ(entry(e.handsTo).handsTo, 0);
    }
  }
  EXPECT_EQ(numbers, (std::set<int>{0,  1,  2,  5,  8,  9,  11, 13, 14, 15, 26, 27, 28, 29, 31, 33,  34,
                                    35, 36, 37, 38, 39, 42, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53,  54,
                                    56, 57, 58, 59, 60, 61, 64, 65, 66, 67, 68, 69, 70, 71, 80, 100, 260}));
  // The set drops repeats, so equal sizes prove that no number has two rows.
  EXPECT_EQ(catalogue().size(), numbers.size());
  for (std::uint16_t none : {3, 99, 101, 259, 261, 65535})
    EXPECT_THROW(entry(none), RangeError) << none;
}

TEST_F(Catalogue, FillsPlaceholdersInOnePass) {
  // The value of x looks like a placeholder: "a{x}b{y}" must give "a{y}b&", where a second pass
  // would give "a&b&".
  const Values values{{"x", "{y}"}, {"y", "&"}};
  struct Case {
    const char* tmpl;
    const char* filled;
  } cases[] = {
      {"a{x}b{y}", "a{y}b&"}, {"{y}{x}{y}", "&{y}&"}, {"", ""},         {"no placeholder", "no placeholder"},
      {"{y} {x", "& {x"},     {"}{y}{", "}&{"},       {"{y}}", "&}"},
  };
  // the same whether the template is cut for this filling or once for the program state
  for (const Case& c : cases) {
    EXPECT_EQ(fill(c.tmpl, values), c.filled) << c.tmpl;
    EXPECT_EQ(fill(templateOf(ctx, c.tmpl), values), c.filled) << c.tmpl;
    EXPECT_EQ(fill(templateOf(ctx, c.tmpl), values), c.filled) << c.tmpl;
    // and whatever the storage it is made in held before
    EXPECT_EQ(fill(templateOf(ctx, c.tmpl), values, "an earlier message, longer than any case"), c.filled)
        << c.tmpl;
  }
  EXPECT_THROW(fill("{missing}", {}), RangeError);
  // {x} is known and comes first, so a name missing later in the template must still throw.
  EXPECT_THROW(fill(templateOf(ctx, "a{x}{missing}"), values), RangeError);
  dialogs.expect(DlgType::Plain, "");
  error35(ctx, "{chain} {s}");
  EXPECT_EQ(lastText(), "Error 35.\r\n{chain} {s}\r\nEnd of the error35  description.");
}

// Each message is made in the storage of the one before it: a shorter one after a long one, and the same one
// again, is shown and copied with its own text alone.
TEST_F(Catalogue, EachMessageShowsAndCopiesItsOwnText) {
  // 2012 characters, followed by two inputs of 6.
  const std::string longPath = "/" + std::string(2000, 'p') + "/events.txt";
  for (const std::string& input : {longPath, std::string("/e.txt"), std::string("/e.txt")}) {
    SCOPED_TRACE(input.size());
    log.clear();
    dialogs.expect(DlgType::Plain, "Error 100.");
    error100(ctx, input);
    // Filled without ctx, so the expected text does not depend on the reused storage.
    const std::string expected = fill(entry(100).text, Values{{"input", input}});
    EXPECT_EQ(lastText(), expected);
    EXPECT_EQ(log, (Log{"W:" + expected, "F"}));
  }
}

TEST_F(Catalogue, CopiesOnlyWhileTheReportIsOpenForWriting) {
  report.open = false;
  dialogs.expect(DlgType::Plain, "Error 14.").expect(DlgType::Warning, "call chain=", Btn::OK);
  error14(ctx, ">RUN", 3);
  error67(ctx, "a", "b", ">Perform");
  dialogs.expect(DlgType::Plain, "Error36.");
  EXPECT_THROW(error36(ctx, "/nowhere/report.txt", 511), ProgramHalt); // also when the report itself failed
  ctx.catalogue.report = nullptr;
  dialogs.expect(DlgType::Plain, "Error 14.");
  error14(ctx, ">RUN", 3);
  // The log is not cleared between the calls, so this one check covers the closed report and the
  // null one.
  EXPECT_TRUE(log.empty());
}

TEST_F(Catalogue, SomeCopiesAlsoNeedTheReportsFile) {
  report.exists = false;
  dialogs.expect(DlgType::Plain, "Error51")
      .expect(DlgType::Plain, "Error70.")
      .expect(DlgType::Plain, "Error 14.");
  error51(ctx);
  Error70(ctx, ">Action");
  EXPECT_TRUE(log.empty());
  error14(ctx, ">RUN", 3);
  // error14 needs only an open report: its line and its flush go in although the file is missing.
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(Catalogue, ShortTextEntriesAreCutAt255Characters) {
  std::string chain = ">" + std::string(300, 'c');
  dialogs.expect(DlgType::Plain, "Error31.");
  error31(ctx, 10, 9, 5, 4, "DivideSet", chain);
  // "Error31." takes 8 of the 255 characters, so 247 of the chain's 301 remain and the rest of the
  // message is lost.
  std::string expected = "Error31." + chain.substr(0, 255 - 8);
  EXPECT_EQ(lastText(), expected);
  EXPECT_EQ(log, (Log{"W:" + expected, "F"}));
}

TEST_F(Catalogue, Error11IsInTheReportBeforeTheQuestion) {
  dialogs.expect(DlgType::Box, "Error 11, step=2", Btn::Yes);
  EXPECT_EQ(error11(ctx, ">DivideSet", 2, "/t.vqt"), 1);
  // One write, made when no dialog had been shown yet.
  EXPECT_EQ(report.dialogsBeforeWrites, std::vector<std::size_t>{0});
  EXPECT_EQ(log.back(), "F");
}

TEST_F(Catalogue, Error26IsSilentWhileTheReadingStops) {
  error26(ctx, "phon", 40, 38, "/in.spc", true);
  EXPECT_TRUE(dialogs.shown().empty());
  EXPECT_TRUE(log.empty());
}

TEST_F(Catalogue, Error65SpeaksOnlyWhenTheSumsDiffer) {
  // The difference is weighed against the sum: 0.01 / 200.01 * 10000 = 0.49998 stays silent, 0.011
  // / 200.011 * 10000 = 0.54997 speaks. Comparisons with NaN are false, so a plain "greater than"
  // would keep silent on it.
  struct Case {
    long double p1, p2;
    bool shown;
  } cases[] = {
      {0, 0, false},
      {100.01L, 100, false}, // 0.49998 parts in 10000
      {-3, 3, false},        // no sum to compare with
      {100.011L, 100, true}, // 0.54997 parts
      {100, 100.011L, true},
      {std::numeric_limits<long double>::quiet_NaN(), 1, true},
      {std::numeric_limits<long double>::infinity(), 1, true},
      {std::numeric_limits<long double>::max(), -std::numeric_limits<long double>::max() / 2,
       true}, // overflow
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(double(c.p1));
    std::size_t before = dialogs.shown().size();
    if (c.shown)
      dialogs.expect(DlgType::Warning, "error65\r\n", Btn::OK);
    error65(ctx, "Distortion", "phon", c.p1, c.p2, 10000, 4, ">RUN");
    EXPECT_EQ(dialogs.shown().size(), before + (c.shown ? 1 : 0));
  }
}

TEST_F(Catalogue, Error65WritesItsValuesWithTheLocalesSeparator) {
  NumLocale comma;
  comma.decimalSeparator = ',';
  platform.setLocale(comma);
  dialogs.expect(DlgType::Warning, "\r\n1,23457E+02<>1,20000E+02; delta=3,45670E+00\r\n", Btn::OK);
  error65(ctx, "Distortion", "phon", 123.4567L, 120, 10000, 4, ">RUN");
}

TEST_F(Catalogue, Error66QuotesFivePercentRoundedHalfToEven) {
  // A twentieth of 1010 is 50.5 and goes down to the even 50; 1030 gives 51.5 and goes up to 52.
  struct Case {
    std::uint32_t events;
    const char* five;
  } cases[] = {{1000, "=50)"},
               {1010, "=50)"},
               {1030, "=52)"},
               {1050, "=52)"},
               {1070, "=54)"},
               {9, "=0)"},
               {4294967290, "=214748364)"},
               {4294967295, "=214748365)"}};
  for (const auto& c : cases) {
    sets::TarrSet set;
    // The closing parenthesis in each expected piece pins the last digit.
    dialogs.expect(DlgType::Warning, std::string("the 5% is") + c.five, Btn::Cancel);
    Error66(ctx, 60, c.events, set, ">readExcludeSet");
  }
}

TEST_F(Catalogue, Error13VariantsAndPlurals) {
  auto text = [&](std::uint16_t nodeNbr, std::uint16_t centroidsNb) {
    dialogs.expect(DlgType::Plain, "Error 13.");
    error13(ctx, 500, nodeNbr, centroidsNb, 7, ">RUN", 6);
    return lastText();
  };
  EXPECT_NE(text(14, 20).find(fromUtf8("Graf ma 15 węzłów, w tym 7 liści.\r\n\r\nNo more")),
            std::string::npos);
  // 3 is reported as 4 nodes. The word for leaves changes with the node count, although the leaves
  // stay 7.
  EXPECT_NE(text(3, 20).find(fromUtf8("Graf ma 4 węzły, w tym 7 liście.")), std::string::npos);
  EXPECT_NE(
      text(21, 500).find(fromUtf8("Graf ma 22 węzły, w tym 7 liście.\r\nLiczba żądanych podziałów (=500) "
                                  "dorównuje lub przewyższa liczbę klasyfikowanych zdarzeń (=500)\r\n")),
      std::string::npos);

  ctx.form1.CheckBox42.setChecked(true);
  ctx.form1.RadioGroup22.setItemIndex(1);
  // With the box checked and item 1 chosen the chain follows the heading; item 2 leaves it out.
  EXPECT_EQ(text(14, 20).substr(0, 29), "Error 13.>RUN\r\nNie znaleziono");
  ctx.form1.RadioGroup22.setItemIndex(2);
  EXPECT_EQ(text(14, 20).substr(0, 15), "Error 13.\r\nNie ");
}

TEST_F(Catalogue, Error45LeavesOutTheCountLineWhenTheCountsAgree) {
  // The piece runs across the line break, so a count line between the two sentences would fail it.
  dialogs.expect(DlgType::Plain, "Size of the exclude set =12\r\nReading of the exclude set not completed.");
  error45(ctx, 12, 480, 480, "/t.vqt");
}

TEST_F(Catalogue, ABreakRequestNeedsTheMainWindow) {
  ctx.catalogue.mainWindow = nullptr;
  dialogs.expect(DlgType::Warning, "call chain=", Btn::Cancel);
  EXPECT_THROW(error68(ctx, 10, 20, ">Perform"), RunError);
}

} // namespace
} // namespace tesmar::errors::testing
