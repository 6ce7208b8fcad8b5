/*
 * Exercises openDialog and saveDialog against a scripted queue of dialogs. A test first lists, in
 * order, the dialogs it expects and the replies they give, then makes the call and checks the
 * returned flag and the path passed in by reference. The path changes only when the call returns
 * true; after a cancel it still holds the earlier name.
 */
#include "errors/file_dialogs.hpp"

#include "catalogue_fixture.hpp"

namespace tesmar::errors::testing {
namespace {

class FileDialogs : public Fixture {
protected:
  FileDialogs() {
    // Puts an empty file on disk under the first name only; missing and previous stay uncreated,
    // and the tests depend on that difference.
    TextWriter w;
    w.rewrite(existing);
    w.close();
  }
  // Must stay ahead of the three paths below, because members are initialised in declaration order
  // and each path is built from it.
  const std::string dir = platform.programDir().string();
  const std::string existing = dir + "/events.spc";
  const std::string missing = dir + "/typo.spc";
  const std::string previous = dir + "/previous.spc";
  Edit& edit5 = ctx.form1.Edit5;
  ScriptedDialogs& dialogs = platform.dialogs();
};

TEST_F(FileDialogs, OpenAcceptsAnExistingFile) {
  dialogs.expectFile(false, existing, "Events file");
  std::string s = previous;
  EXPECT_TRUE(openDialog(ctx, s, 5, "Events file", edit5, ">Button2Click"));
  EXPECT_EQ(s, existing);
  EXPECT_EQ(edit5.Text(), existing);
  EXPECT_FALSE(edit5.Enabled());
  const FileDialogRequest& r = dialogs.fileRequests().at(0);
  EXPECT_EQ(r.filterIndex, 5);
  EXPECT_EQ(r.filter, fileDialogFilter);
  EXPECT_EQ(r.initialDir, dir);
  EXPECT_EQ(r.fileName, previous);
  EXPECT_EQ(platform.pumps(), 1); // pending messages run before the dialog shows
}

TEST_F(FileDialogs, OpenReportsAMissingFileAndKeepsThePathOnCancel) {
  // In the script, false marks an open dialog, true a save dialog, and std::nullopt a cancel.
  dialogs.expectFile(false, missing)
      .expect(DlgType::Confirmation,
              ">Button2Click>openDialog>Error0\r\nError in the file name, (" + missing + ")")
      .expectFile(false, std::nullopt);
  std::string s = previous;
  EXPECT_FALSE(openDialog(ctx, s, 5, "Events file", edit5, ">Button2Click"));
  EXPECT_EQ(s, previous);
  EXPECT_EQ(edit5.Text(), previous);
  EXPECT_FALSE(edit5.Enabled());
  EXPECT_EQ(dialogs.fileRequests().at(1).fileName, missing); // offered again for correction
  EXPECT_TRUE(log.empty());                                  // error0 writes nothing into the report
}

TEST_F(FileDialogs, ANameWithPolishLettersIsTheFileOfThatName) {
  TextWriter w;
  w.rewrite(platform.programDir() / "próba.spc"); // on disk in UTF-8
  w.close();
  // The literal is split because a hex escape takes in every hex digit that follows: b and a would
  // join \xF3. The one byte F3 has to find a file whose name holds C3 B3 on disk, yet the path
  // comes back in its Windows-1250 form.
  const std::string chosen = dir + "/pr\xF3" "ba.spc"; // as the dialog gives it: Windows-1250 text
  dialogs.expectFile(false, chosen);
  std::string s = previous;
  EXPECT_TRUE(openDialog(ctx, s, 5, "Events file", edit5, ">Button2Click"));
  EXPECT_EQ(s, chosen);
}

TEST_F(FileDialogs, OpenAfterACorrectedName) {
  // A fragment of the message is enough for expect; the full text is checked in the cancel test
  // above.
  dialogs.expectFile(false, missing).expect(DlgType::Confirmation, "Error0").expectFile(false, existing);
  std::string s = previous;
  EXPECT_TRUE(openDialog(ctx, s, 2, "Events file", edit5, ">Button2Click"));
  EXPECT_EQ(s, existing);
}

TEST_F(FileDialogs, ANameLongerThan255CharactersIsRefused) {
  // The last part alone has 260 + 4 = 264 characters, so the limit is passed however short dir is.
  const std::string tooLong = dir + "/" + std::string(260, 'n') + ".spc";
  dialogs.expectFile(false, tooLong)
      .expect(DlgType::Plain,
              "The file name is longer than 255 characters, choose a shorter one:\r\n" + tooLong)
      .expectFile(false, std::nullopt)
      .expectFile(true, tooLong)
      .expect(DlgType::Plain, "longer than 255 characters")
      .expectFile(true, std::nullopt);
  std::string s = previous;
  EXPECT_FALSE(openDialog(ctx, s, 5, "Events file", edit5, ">Button2Click"));
  EXPECT_FALSE(saveDialog(platform, s, 4, "tree"));
  EXPECT_EQ(s, previous);
}

TEST_F(FileDialogs, SaveToANewNameAtOnce) {
  // No confirmation is scripted, since nothing exists under this name to overwrite.
  dialogs.expectFile(true, missing, ">Action>\"Quantisation tree saving\"");
  std::string s = previous;
  EXPECT_TRUE(saveDialog(platform, s, 4, ">Action>\"Quantisation tree saving\""));
  EXPECT_EQ(s, missing);
  EXPECT_EQ(dialogs.fileRequests().at(0).filterIndex, 4);
}

TEST_F(FileDialogs, OverwritingNeedsConsent) {
  const std::string question = "File:\r\n\"" + existing + "\"\r\nexists. Overwrite it?";
  struct Case {
    Btn answer;
    bool result;
  } cases[] = {{Btn::Yes, true}, {Btn::Cancel, false}};
  for (const auto& c : cases) {
    // Both passes share one fixture, so the script is extended each time and back() picks the
    // latest box. Cancel ends the call, whereas No reopens the dialog.
    dialogs.expectFile(true, existing).expectExact(DlgType::Confirmation, question, c.answer);
    std::string s = previous;
    EXPECT_EQ(saveDialog(platform, s, 2, "collection"), c.result);
    EXPECT_EQ(s, c.result ? existing : previous);
    EXPECT_EQ(dialogs.shown().back().buttons, (Buttons{Btn::Yes, Btn::No, Btn::Cancel}));
  }
}

TEST_F(FileDialogs, OverwriteRefusedShowsTheDialogAgain) {
  dialogs.expectFile(true, existing)
      .expect(DlgType::Confirmation, "exists. Overwrite it?", Btn::No)
      .expectFile(true, missing);
  std::string s = previous;
  EXPECT_TRUE(saveDialog(platform, s, 2, "collection"));
  EXPECT_EQ(s, missing);
  // The second dialog starts from the refused name, not from previous.
  EXPECT_EQ(dialogs.fileRequests().at(1).fileName, existing);
}

TEST_F(FileDialogs, ACancelledSaveDialogIsCancel) {
  dialogs.expectFile(true, std::nullopt);
  std::string s = missing; // even when the name it had is free
  EXPECT_FALSE(saveDialog(platform, s, 2, "collection"));
  EXPECT_EQ(s, missing);
}

} // namespace
} // namespace tesmar::errors::testing
