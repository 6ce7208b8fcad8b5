// A feature file from the Data Reader's Start to the report: the reading run through, the hand-over to the
// main window with the feature file's parameters and captions, the input checked with "Check input", and a
// run whose report carries the check-state codes of the file's header; "Original stream names" after the
// stream choice was moved; the threshold check of the header values.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/events/input_state.hpp"
#include "gen/speech_feature_file.hpp"
#include "main/state/chosen_stream.hpp"
#include "platform/number_forms.hpp"
#include "session_fixture.hpp"

namespace tesmar::mainwin::testing {
namespace {

class FeatureFileRoad : public SessionTest {
protected:
  fs::path spcPath() const { return platform.programDir() / "speech.spc"; }

  // The Data Reader's Start over the whole file: the input chosen, the output stream kept, the reading run
  // through from its first pause, its totals shown, then the hand-over. The report opened at the
  // start is the first, so the collection file is named then.
  void startReader(std::uint32_t events) {
    platform.dialogs()
        .expectFile(false, spcPath().string(), "\"Input\"")
        .expectFile(true, collection(), "Table2Collection file saving")
        .expect(DlgType::Information, "There was chosen a stream nbr", Btn::No)
        .expectExact(DlgType::Plain, "In total " + std::to_string(events) + " data record|s was|were read.")
        .expect(DlgType::Plain, "\"phon\" cathegory set contains ");
    atFirstPump([this] { return ctx.dataReader.run.waiting; }, [this] { ctx.Form2.Button6.Click(); });
    platform.user([&] { ctx.Form2.Button3.Click(); });
  }

  // The program started with confirmed options, `file` written, the Run menu and the Data Reader's Start
  // through to the hand-over.
  void handOverFeatureFile(const gen::SpcFile& file, std::uint32_t events) {
    firstStart();
    f.Edit2.setText("3");
    platform.user([&] { f.Button1.Click(); });
    ASSERT_TRUE(ctx.mainWindow.optionsSelected);
    gen::writeFile(spcPath(), file);
    // The Run menu starts the data road: the Data Reader is shown.
    platform.user([&] { f.Run1.Click(); });
    ASSERT_TRUE(ctx.Form2.Visible());
    startReader(events);
  }
};

TEST_F(FeatureFileRoad, AFeatureFileIsHandedOverCheckedAndRunWithItsHeadersCheckStates) {
  gen::SpeechFileOptions o = gen::fourStreamProfile();
  o.events = 30;
  gen::SpcFile file = gen::speechFeatureFile(o);
  file.header.allNormChecksStatesCode = 0x0125;
  file.header.allOutChecksStatesCode = (2u << 13) | 0x0431;
  handOverFeatureFile(file, 30);
  EXPECT_EQ(platform.dialogs().pending(), 0u);
  EXPECT_TRUE(ctx.input.spc_txt);
  EXPECT_EQ(ctx.input.extension, ".spc");
  EXPECT_EQ(ctx.input.inpFileDir, spcPath().string());
  EXPECT_EQ(ctx.store.readEventNbr, 30u);
  EXPECT_EQ(ctx.store.wholeEventNbr, 30u);
  EXPECT_EQ(ctx.featureHeader.allNormChecksStatesCode, 0x0125);
  EXPECT_EQ(ctx.featureHeader.allOutChecksStatesCode, (2u << 13) | 0x0431);
  EXPECT_EQ(f.Button21.Caption(), "Check input");
  // The feature file's parameters: the threshold at the chosen stream's last component, the frame step from
  // the header's jump and rate, the fields and their echoes, the stream's caption.
  EXPECT_EQ(ctx.store.nc, ctx.store.vectorsSize);
  for (const std::string& shown : {f.Edit1.Text(), f.Label86.Caption(), f.Label144.Caption()})
    EXPECT_EQ(shown, std::to_string(ctx.store.vectorsSize));
  EXPECT_EQ(ctx.prep.FrameStep, 10.0);
  EXPECT_EQ(f.Edit25.Text(), f.Edit20.Text());
  EXPECT_EQ(f.Edit24.Text(), f.Edit21.Text());
  EXPECT_EQ(f.Edit26.Text(), f.Edit22.Text());
  EXPECT_EQ(f.Edit27.Text(), f.Edit23.Text());
  EXPECT_TRUE(f.Label56.Visible());
  EXPECT_FALSE(f.Label56.Caption().empty());
  EXPECT_EQ(f.Caption(), "Tesmar processes " + spcPath().string());

  // "Check input": the note, the options confirmed while the inspection waits, no second look at them.
  platform.dialogs().expect(DlgType::Plain, "The parameter\r\n\"");
  okWhenAsked();
  platform.dialogs().expect(DlgType::Box, "Data inspection finished.", Btn::No);
  platform.user([&] { f.Button21.Click(); });
  EXPECT_TRUE(ctx.input.dataread);
  EXPECT_TRUE(f.Button12.Visible());

  const std::string reportPath = ctx.report.reportFileDir;
  startRun();
  const std::string report = readFile(reportPath);
  EXPECT_TRUE(contains(report, "Wave file:  has not been found")) << report;
  EXPECT_TRUE(contains(report, "Settings code of all \"Output\" check boxes, and the \"CCR bundle\" radiogr "
                               "state: " +
                                   uintStr((2u << 13) | 0x0431, 6)))
      << report;
  EXPECT_TRUE(contains(report, " Settings code of all \"standardize\" and the \"cPS vPS sPS[0]:=0\" check "
                               "boxes:   " +
                                   uintStr(0x0125, 6)));
}

// "Original stream names": after the user has moved the stream choice on the options page, the button shows
// the file's streams again with the one that was read chosen, and the choice closed.
TEST_F(FeatureFileRoad, OriginalStreamNamesBringBackTheStreamThatWasRead) {
  handOverFeatureFile(gen::speechFeatureFile(gen::fourStreamProfile()), 40);
  ASSERT_TRUE(f.Button5.Enabled());
  const std::vector<std::string> names = f.RadioGroup2.Items();
  const int read = f.RadioGroup2.ItemIndex();
  ASSERT_GE(read, 0);
  EXPECT_EQ(names[std::size_t(read)], ctx.featureHeader.StreamNamesArr[chosenSlot(ctx)]);

  platform.user([&] { f.Button22.Click(); });
  ASSERT_TRUE(f.RadioGroup2.Enabled());
  int other = -1;
  for (int i = 0; i < int(names.size()); ++i)
    if (i != read && names[std::size_t(i)] != "XXXXXX")
      other = i;
  ASSERT_GE(other, 0);
  platform.user([&] { f.RadioGroup2.setItemIndex(other); });
  EXPECT_EQ(f.RadioGroup8.ItemIndex(), other);

  platform.user([&] { f.Button5.Click(); });
  EXPECT_EQ(f.RadioGroup2.ItemIndex(), read);
  EXPECT_EQ(f.RadioGroup2.Items(), names);
  EXPECT_FALSE(f.RadioGroup2.Enabled());
  EXPECT_EQ(f.RadioGroup8.ItemIndex(), read);
  EXPECT_EQ(f.RadioGroup8.Items(), names);
  EXPECT_EQ(f.RadioGroup8.Columns(), 2);
}

// The threshold check of the feature file's header values. On the Data Reader's road it cannot fire: the
// memory sizing of the reading lowers the threshold to the stream's highest component and shows it in the
// field, and the field's own handler holds any later value to the same bound. The check is the hand-over's
// guard should the field ever hold more than the stream offers: here the stream's highest component is
// lowered behind the field's back, and the hand-over's header reading runs again.
TEST_F(FeatureFileRoad, AThresholdAboveTheStreamIsReportedAndClampedByTheHeaderReading) {
  handOverFeatureFile(gen::speechFeatureFile(gen::fourStreamProfile()), 40);
  const std::uint16_t offered = ctx.store.vectorsSize;
  ASSERT_EQ(f.Edit1.Text(), std::to_string(offered)) << "the reading's sizing left the field in range";
  const std::string chain = std::string(handOverChain) + ">dataPrepare2";
  const std::string checkChain = chain + ">spcDataParameters>spcInputFileParameters>lifterCutOffChecker";

  struct Case {
    const char* what;
    std::uint16_t vectorsSize;
    bool message;
  } cases[] = {
      {"at the bound", offered, false},
      {"two above the bound", std::uint16_t(offered - 2), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string reportPath = ctx.report.reportFileDir;
    const std::size_t reportBefore = readFile(reportPath).size();
    std::filesystem::remove(initPath());
    ctx.store.vectorsSize = c.vectorsSize;
    const std::string text =
        "Error71. " + checkChain +
        "\r\nThe index cut-off treshold for features including is too high. It should be <=" +
        std::to_string(c.vectorsSize) + ", it is = " + f.Edit1.Text() + ".\r\nIt was given the value " +
        std::to_string(c.vectorsSize) +
        " for now.\r\nYou should check what value it was given at the spectral analysis stage.\r\nTo check "
        "and correct to suitable value the \"Included features index treshold\" at the \"&Parameters(click "
        "the \"&Options\" at the main menu).";
    if (c.message)
      platform.dialogs().expectExact(DlgType::Plain, text);
    std::uint32_t events = ctx.store.wholeEventNbr;
    platform.user([&] { engine::callDataParameters(ctx, events, chain); });
    EXPECT_EQ(platform.dialogs().pending(), 0u);

    EXPECT_EQ(ctx.store.nc, c.vectorsSize);
    for (const std::string& shown : {f.Edit1.Text(), f.Label86.Caption(), f.Label144.Caption()})
      EXPECT_EQ(shown, std::to_string(c.vectorsSize));
    // The report takes the chain, then the framed text, in front of the header reading's wave-file line.
    const std::string added = readFile(reportPath).substr(reportBefore);
    const std::string framed = checkChain + "\r\n------------\r\n" + text + "\r\n------------\r\n";
    EXPECT_EQ(added.starts_with(framed), c.message) << added;
    EXPECT_TRUE(contains(added, "Wave file:  has not been found")) << added;
    // The init file is written in every case, with the threshold as it now is.
    ASSERT_TRUE(std::filesystem::exists(initPath()));
    EXPECT_TRUE(contains(initFileText(), " " + std::to_string(c.vectorsSize) + " ")) << initFileText();
  }
}

} // namespace
} // namespace tesmar::mainwin::testing
