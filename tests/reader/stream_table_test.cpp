// The stream table of the Data Reader: the cascades of "Lock output", the Output boxes and step mode, the
// magnification edits, and the offer to change nc when a stream is chosen.
#include <gtest/gtest.h>

#include "data_reader_fixture.hpp"
#include "reader/feature_reading.hpp"

namespace tesmar::reader {
namespace {

using testing::DataReaderTest;

class StreamTableTest : public DataReaderTest {
public:
  // A file of the given streams, its header read and shown as a reading shows it.
  void showFile(std::vector<std::uint8_t> streams) {
    gen::SpeechFileOptions o = gen::fourStreamProfile();
    o.streams = std::move(streams);
    o.events = 2;
    writeSpc(gen::speechFeatureFile(o));
    dr.rs.inpFile.open(spcPath());
    ASSERT_EQ(readHeader(ctx, dr.rs), HeaderRead::Read);
    platform.user([&] {
      ShowControls(dr);
      editsInitAndEnabler(dr);
    });
  }
  // The Output box of a stream chosen as the reading chooses it, the question answered No.
  void choose(std::uint8_t n) {
    platform.dialogs().expect(DlgType::Information, "There was chosen a stream nbr", Btn::No);
    platform.user([&] { outputBox(ctx.Form2, n).setChecked(true); });
  }
  std::vector<bool> enabledOutputs() {
    std::vector<bool> v;
    for (std::uint8_t n = 0; n < maxStreamNbr; ++n)
      v.push_back(outputBox(ctx.Form2, n).Enabled());
    return v;
  }
  std::vector<bool> onlyStreams(std::initializer_list<int> ns) {
    std::vector<bool> v(maxStreamNbr, false);
    for (int n : ns)
      v[std::size_t(n)] = true;
    return v;
  }
};

// Unchecking "Lock output" while a stream is chosen unchecks its box, whose handler locks the output again
// and says that no stream is chosen; the second click unlocks it.
TEST_F(StreamTableTest, LockOutputTakesTwoClicksToUnlockAChosenStream) {
  showFile({0, 1, 3, 7});
  choose(7);
  TForm2& f = ctx.Form2;
  EXPECT_TRUE(f.CheckBox29.Checked());
  EXPECT_EQ(enabledOutputs(), onlyStreams({}));
  EXPECT_FALSE(f.Label1.Visible());
  dr.run.fromScratch = false;

  platform.dialogs().expectExact(DlgType::Plain, "No stream was chosen yet...");
  toggle(f.CheckBox29);
  EXPECT_TRUE(f.CheckBox29.Checked());
  EXPECT_FALSE(outputBox(f, 7).Checked());
  EXPECT_EQ(enabledOutputs(), onlyStreams({}));
  EXPECT_TRUE(dr.run.fromScratch);
  EXPECT_EQ(dr.table.checkedStreamNbr, 7) << "the choice stays until another box is checked";
  EXPECT_FALSE(f.Label1.Visible());

  Handler stepping = f.CheckBox2.OnClick; // step mode off, without its messages
  f.CheckBox2.OnClick = nullptr;
  f.CheckBox2.setChecked(false);
  f.CheckBox2.OnClick = stepping;
  platform.dialogs().expectExact(
      DlgType::Plain, "Any selection change of the output stream will start data reading from scratch");
  toggle(f.CheckBox29);
  EXPECT_FALSE(f.CheckBox29.Checked());
  EXPECT_EQ(enabledOutputs(), onlyStreams({0, 1, 3, 7}));
  EXPECT_TRUE(f.CheckBox2.Checked()) << "unlocking switches step mode on";
  EXPECT_TRUE(f.Label1.Visible());
  EXPECT_FALSE(f.CheckBox37.Enabled() || f.CheckBox38.Enabled() || f.CheckBox39.Enabled());
  EXPECT_FALSE(f.RadioGroup2.Enabled());

  // a stream that is not plotted cannot be chosen
  toggle(plotBox(f, 3));
  toggle(f.CheckBox29);
  platform.dialogs().expect(DlgType::Plain, "Any selection change");
  toggle(f.CheckBox29);
  EXPECT_EQ(enabledOutputs(), onlyStreams({0, 1, 7}));
}

TEST_F(StreamTableTest, StreamElevensOutputBoxShowsTheBundleAndRestartsTheReading) {
  showFile({1, 11});
  EXPECT_FALSE(ctx.Form2.Edit13.Visible());
  choose(11);
  EXPECT_TRUE(ctx.Form2.Edit13.Visible());
  EXPECT_TRUE(ctx.Form2.Label5.Visible());
  EXPECT_TRUE(dr.run.fromScratch);
  EXPECT_EQ(dr.table.StreamIdx, 1);
}

// Step mode can only be left with exactly one Output box checked; the stepping buttons follow it.
TEST_F(StreamTableTest, StepModeIsLeftOnlyWithOneStreamChosen) {
  showFile({0, 1});
  TForm2& f = ctx.Form2;
  const std::string names = "Unlock the \"Processed stream\" - click \"Lock output\" if it is checked";
  platform.dialogs().expectExact(DlgType::Plain,
                                 "You have not pointed any stream for processing. Do it now!\r\n" + names);
  toggle(f.CheckBox2);
  EXPECT_TRUE(f.CheckBox2.Checked());

  f.CheckBox30.OnClick = nullptr; // two boxes checked without their cascades
  f.CheckBox31.OnClick = nullptr;
  f.CheckBox30.setChecked(true);
  f.CheckBox31.setChecked(true);
  platform.dialogs().expectExact(
      DlgType::Plain, "You have pointed too many streams for processing; Change it now\r\n" + names);
  toggle(f.CheckBox2);
  EXPECT_TRUE(f.CheckBox2.Checked());
  EXPECT_TRUE(f.Button2.Enabled() && f.Button1.Enabled());

  f.CheckBox31.setChecked(false);
  dr.run.manager = cmd::repaint;
  toggle(f.CheckBox2);
  EXPECT_FALSE(f.CheckBox2.Checked());
  EXPECT_FALSE(f.Button2.Enabled() || f.Button1.Enabled() || f.Button3.Enabled());
  EXPECT_EQ(dr.run.manager, cmd::none);
}

// Each edit's value goes to its own stream, whatever the order of the streams in the file.
TEST_F(StreamTableTest, MagnificationEdits) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> streams;
    std::uint8_t edit;
    std::string text;
    char separator;
    float scc;
    bool message;
  };
  const Case cases[] = {
      {"a decimal comma", {1, 3, 7}, 7, "2,5", ',', 2.5f, false},
      {"a decimal point", {1, 3, 7}, 3, "0.25", '.', 0.25f, false},
      {"streams out of order", {7, 1, 3}, 1, "4", '.', 4.0f, false},
      {"letters", {1, 3, 7}, 7, "abc", '.', 1.0f, true},
      {"the other separator", {1, 3, 7}, 1, "2,5", '.', 1.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    showFile(c.streams);
    NumLocale loc;
    loc.decimalSeparator = c.separator;
    platform.setLocale(loc);
    for (std::uint8_t n = 0; n < maxStreamNbr; ++n)
      EXPECT_EQ(magnificationEdit(ctx.Form2, n).Enabled(),
                std::find(c.streams.begin(), c.streams.end(), n) != c.streams.end())
          << int(n);
    EXPECT_EQ(magnificationEdit(ctx.Form2, 7).Text(), "20") << "a \"$\" caption starts magnified 20 times";
    EXPECT_EQ(dr.plots.scc[7], 20.0f);
    Edit& edit = magnificationEdit(ctx.Form2, c.edit);
    if (c.message)
      platform.dialogs().expectExact(DlgType::Plain,
                                     "The \"" + c.text +
                                         "\" is not a number; correct it!\r\nUse localization "
                                         "information contained in global variables (i.e. coma or "
                                         "period as decimal point)");
    dr.run.manager = cmd::none;
    platform.user([&] {
      edit.userEdit(c.text);
      edit.userKeyPress('\r');
    });
    EXPECT_EQ(dr.plots.scc[c.edit], c.scc);
    EXPECT_EQ(edit.Text(), c.message ? "1" : c.text);
    EXPECT_EQ(dr.run.manager, cmd::repaint);
    for (std::uint8_t n : c.streams)
      if (n != c.edit) {
        EXPECT_EQ(dr.plots.scc[n], n == 7 ? 20.0f : 1.0f) << int(n);
      }
  }
}

// Yes to the question of the chosen stream asks nc until it is an integer within the stream.
TEST_F(StreamTableTest, TheNcAskedIsAskedAgainUntilItLiesWithinTheStream) {
  showFile({0, 1});
  int exits = 0;
  ctx.form1.Edit1.OnExit = [&] { ++exits; };
  ctx.form1.Edit1.setText("15");
  ctx.store.nc = 15;
  platform.dialogs().expectExact(
      DlgType::Information,
      "There was chosen a stream nbr 1 labelled with a number \"1\", ie. \"1. Power spectrum "
      "(PS)\"\r\nDouble Click "
      "the \"Lock output\" checkbox to change the selection.\r\nCurrent parameters: \"Included features "
      "index "
      "treshold\"=15, \"Resulting features set\"=[].\r\nClick Yes, if you like to change this parameter...",
      Btn::Yes);
  platform.dialogs().expectInput("15", "x");
  platform.dialogs().expectExact(DlgType::Plain, "\"x\" is not an integer number! Correct it.");
  platform.dialogs().expectInput("15", "33");
  platform.dialogs().expectExact(DlgType::Plain,
                                 "\"33\" does not lie within the stream \"1. Power spectrum "
                                 "(PS)\": its components are numbered from 0 to 32. Correct it.");
  platform.dialogs().expectInput("15", "-1");
  platform.dialogs().expect(DlgType::Plain, "\"-1\" does not lie within the stream");
  platform.dialogs().expectInput("15", "32");
  platform.user([&] { outputBox(ctx.Form2, 1).setChecked(true); });
  EXPECT_EQ(ctx.store.nc, 32);
  EXPECT_EQ(ctx.form1.Edit1.Text(), "32");
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(dr.table.checkedStreamNbr, 1);
  EXPECT_EQ(bytesOfInit(), ctx.input.inpFileDir + "\r\n1 checkedStreamNbr\r\n");

  // the signal's rows hold its whole window
  platform.dialogs().expect(DlgType::Plain, "No stream was chosen yet...");
  platform.user([&] { outputBox(ctx.Form2, 1).setChecked(false); });
  platform.dialogs().expect(DlgType::Information, "labelled with a number \"0\"", Btn::Yes);
  platform.dialogs().expectInput("32", "63");
  platform.user([&] { outputBox(ctx.Form2, 0).setChecked(true); });
  EXPECT_EQ(ctx.store.nc, 63);
}

// A second file with other streams leaves no box of the first one to plot or choose.
TEST_F(StreamTableTest, TheBoxesOfStreamsTheFileLacksAreCleared) {
  showFile({0, 1, 3, 7});
  showFile({1, 5});
  for (std::uint8_t n = 0; n < maxStreamNbr; ++n) {
    const bool inFile = n == 1 || n == 5;
    EXPECT_EQ(plotBox(ctx.Form2, n).Checked(), inFile) << int(n);
    EXPECT_EQ(plotBox(ctx.Form2, n).Enabled(), inFile) << int(n);
    EXPECT_EQ(outputBox(ctx.Form2, n).Enabled(), inFile) << int(n);
  }
  EXPECT_EQ(plotBox(ctx.Form2, 5).Caption(), "5. Time centralized PS (vPS)");
  EXPECT_EQ(plotBox(ctx.Form2, 5).Color(), TColor(0x00008080));
  EXPECT_TRUE(dr.table.StreamCheckArr[5]);
}

// A stream number's plot box, magnification edit and Output box are the three controls of its row of the
// window, rows in the order of the numbers; the Output boxes' own names do not follow that order.
TEST_F(StreamTableTest, EachStreamNumberHasTheControlsOfItsOwnRow) {
  TForm2& f = ctx.Form2;
  for (std::uint8_t n = 0; n < maxStreamNbr; ++n) {
    const CheckBox& plot = plotBox(f, n);
    const Edit& edit = magnificationEdit(f, n);
    const CheckBox& output = outputBox(f, n);
    EXPECT_EQ(plot.Top(), f.CheckBox10.Top() + 22 * n) << int(n);
    EXPECT_EQ(output.Top(), plot.Top()) << int(n);
    EXPECT_EQ(edit.Top(), plot.Top() - 2) << int(n);
    EXPECT_LT(plot.Left(), edit.Left()) << int(n);
    EXPECT_LT(edit.Left(), output.Left()) << int(n);
  }
  EXPECT_EQ(outputBox(f, 2).name(), "CheckBox36");
  EXPECT_THROW(plotBox(f, maxStreamNbr), RangeError);
  EXPECT_THROW(outputBox(f, maxStreamNbr), RangeError);
}

} // namespace
} // namespace tesmar::reader
