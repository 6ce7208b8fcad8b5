// A feature file from the Data Reader's Start to the report: the reading run through, the hand-over to the
// main window with the feature file's parameters and captions, the input checked with "Check input", and a
// run whose report carries the check-state codes of the file's header.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "gen/speech_feature_file.hpp"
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
};

TEST_F(FeatureFileRoad, AFeatureFileIsHandedOverCheckedAndRunWithItsHeadersCheckStates) {
  firstStart();
  f.Edit2.setText("3");
  platform.user([&] { f.Button1.Click(); });
  ASSERT_TRUE(ctx.mainWindow.optionsSelected);
  gen::SpeechFileOptions o = gen::fourStreamProfile();
  o.events = 30;
  gen::SpcFile file = gen::speechFeatureFile(o);
  file.header.allNormChecksStatesCode = 0x0125;
  file.header.allOutChecksStatesCode = (2u << 13) | 0x0431;
  gen::writeFile(spcPath(), file);

  // The Run menu starts the data road: the Data Reader is shown.
  platform.user([&] { f.Run1.Click(); });
  ASSERT_TRUE(ctx.Form2.Visible());
  startReader(30);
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

} // namespace
} // namespace tesmar::mainwin::testing
