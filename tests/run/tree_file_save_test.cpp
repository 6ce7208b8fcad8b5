// Saving the tree: the roads by which the name is settled with the user, what a decline or a failed write
// leaves, and that a file appears under its name only when it is whole.
#include "run/tree_file/tree_file_save.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "tree_file_fixture.hpp"

namespace tesmar::run {
namespace {

using testing::readBytes;
using testing::TreeFileTest;

// Report line for a save the user gave up. The dialog and the failed-write report line lack "(on
// user request)", so the two outcomes can be told apart.
constexpr std::string_view notSavedLine = "Resulted quantisation tree (on user request) was not saved!";
constexpr std::string_view title = ">test>saveTree>openTreeFileToSave>\"Quantisation tree saving\"";

// A test queues the expected dialogs first, in the order they are asked, then calls save() and
// checks the result. Queuing must come first because the answers are used while save() runs.
class TreeFileSaveTest : public TreeFileTest {
public:
  // With oncePerformed true the save starts from the name in treeFileDir. Tests that want the name
  // derived from the input file set it to false.
  TreeFileSaveTest() {
    growTree(1);
    ctx.session.oncePerformed = true;
    treeFileDir = path("tree.vqt");
  }

  // treeFileDir is both input and result: after the call it holds the name finally settled on,
  // which expectSaved compares with the expected file.
  void save() { saveTree(ctx, 3, 2, treeFileDir, ">test"); }

  // The temporary stream is closed at the end of the statement, so the text is on disk before
  // save() runs. It does not begin like a tree file, so written() is false until the file is
  // replaced.
  void writeOld(const std::string& file) { std::ofstream(file, std::ios::binary) << "old tree"; }
  bool written(const std::string& file) const {
    return readBytes(file).starts_with("1 Sets dividing method");
  }
  // No temporary file stays in the folder.
  bool onlyFiles(std::initializer_list<std::string> names) const {
    // A set, because directory iteration has no fixed order. Subfolders count as entries too,
    // though their contents do not, and an empty list demands an empty folder.
    std::set<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(platform.programDir()))
      found.insert(e.path().filename().string());
    return found == std::set<std::string>(names);
  }
  void expectDeclined() {
    platform.dialogs().expectExact(DlgType::Plain, "Resulted quantisation tree was not saved!");
  }
  // The caption must still lack "finished!". The ASSERT leaves this helper when the report is
  // empty, so back() is not called on an empty list.
  void expectNotSaved() {
    EXPECT_FALSE(ctx.treeFile.treeSaved);
    EXPECT_EQ(ctx.form1.Label66.Caption(), "Output tree saving");
    ASSERT_FALSE(report.lines.empty());
    EXPECT_EQ(report.lines.back(), notSavedLine);
  }
  void expectSaved(const std::string& file) {
    EXPECT_TRUE(ctx.treeFile.treeSaved);
    EXPECT_EQ(ctx.form1.Label66.Caption(), "Output tree saving finished!");
    EXPECT_TRUE(written(file));
    EXPECT_EQ(treeFileDir, file);
  }

  std::string treeFileDir;
};

// No file dialog is expected here: the name comes from the input file, "s1.events.txt" giving
// "s1.events_Tree.vqt" in the tree file's folder. As the name changed, the initWrite hook is
// called and Edit18 shows the new name.
TEST_F(TreeFileSaveTest, TheFirstRunNamesTheTreeAfterTheInputAndSaysSoOnceItIsWritten) {
  ctx.session.oncePerformed = false;
  ctx.input.inpFileDir = "/data/corpus/s1.events.txt";
  platform.dialogs().expectExact(DlgType::Plain, "Results quantisation tree was saved in \"" +
                                                     path("s1.events_Tree.vqt") + "\"");
  save();
  expectSaved(path("s1.events_Tree.vqt"));
  EXPECT_EQ(ctx.form1.Edit18.Text(), treeFileDir);
  EXPECT_EQ(hooks.calls, std::vector<std::string>{"initWrite"});
  EXPECT_TRUE(onlyFiles({"s1.events_Tree.vqt"}));
}

// The folder comes from the first path and the stem from the second. A dot in a folder name is no
// extension: "/in.d/events" gives "events", not "in".
TEST_F(TreeFileSaveTest, TheDerivedNameDropsOnlyTheLastExtension) {
  EXPECT_EQ(derivedTreeFileName("/r/tree.vqt", "/in/s1.spc"), "/r/s1_Tree.vqt");
  EXPECT_EQ(derivedTreeFileName("/r/tree.vqt", "/in/a.spc.b.spc"), "/r/a.spc.b_Tree.vqt");
  EXPECT_EQ(derivedTreeFileName("/r/tree.vqt", "/in/events"), "/r/events_Tree.vqt");
  EXPECT_EQ(derivedTreeFileName("/r/tree.vqt", "/in.d/events"), "/r/events_Tree.vqt");
}

TEST_F(TreeFileSaveTest, AnExistingFileIsReplacedOnlyWithTheUsersConsent) {
  writeOld(treeFileDir);
  platform.dialogs().expectFile(true, treeFileDir, std::string(title));
  platform.dialogs().expect(DlgType::Confirmation, "exists. Overwrite it?", Btn::Yes);
  save();
  expectSaved(path("tree.vqt"));
  EXPECT_EQ(platform.dialogs().fileRequests().back().filterIndex, 4);
  EXPECT_TRUE(hooks.calls.empty()); // the name did not change
}

// The question is worded negatively, so No means that saving goes on. The second name is not yet
// taken, hence no overwrite question follows.
TEST_F(TreeFileSaveTest, ACancelledDialogAsksWhetherToSaveAtAll) {
  writeOld(treeFileDir);
  // No: the dialog again, where another name is chosen.
  platform.dialogs().expectFile(true, std::nullopt);
  platform.dialogs().expectExact(DlgType::Confirmation, "No result savings?", Btn::No);
  platform.dialogs().expectFile(true, path("other.vqt"));
  save();
  expectSaved(path("other.vqt"));
  EXPECT_EQ(readBytes(path("tree.vqt")), "old tree");
  EXPECT_EQ(ctx.form1.Edit18.Text(), path("other.vqt"));
}

// A cancelled dialog or overwrite question ends, once confirmed, in "not saved": the earlier file stays.
TEST_F(TreeFileSaveTest, ADeclineLeavesTheEarlierFileAndSaysTheTreeWasNotSaved) {
  for (bool cancelOverwrite : {false, true}) {
    SCOPED_TRACE(cancelOverwrite ? "overwrite question cancelled" : "dialog cancelled");
    // Each round starts with an empty report, so the last line checked belongs to this round and
    // not to the one before.
    report.lines.clear();
    writeOld(treeFileDir);
    if (cancelOverwrite) {
      platform.dialogs().expectFile(true, treeFileDir);
      platform.dialogs().expect(DlgType::Confirmation, "exists. Overwrite it?", Btn::Cancel);
    } else {
      platform.dialogs().expectFile(true, std::nullopt);
    }
    platform.dialogs().expectExact(DlgType::Confirmation, "No result savings?", Btn::Yes);
    expectDeclined();
    save();
    expectNotSaved();
    EXPECT_EQ(readBytes(treeFileDir), "old tree");
    EXPECT_TRUE(onlyFiles({"tree.vqt"}));
  }
}

// After No neither the file dialog nor "No result savings?" appears. The empty folder at the end
// also shows that "missing" was not created.
TEST_F(TreeFileSaveTest, NoToTheMissingFolderDeclinesAndNothingMoreIsAsked) {
  // The folder differs from the report's too: after the decline that is not asked about.
  treeFileDir = path("missing/tree.vqt");
  platform.dialogs().expectExact(DlgType::Error,
                                 ">test>saveTree>openTreeFileToSave\r\nThe \"" + path("missing") +
                                     "\" directory\r\n(in the path \"" + treeFileDir +
                                     "\")\r\ndoes not exist, change it!",
                                 Btn::No);
  expectDeclined();
  save();
  expectNotSaved();
  EXPECT_TRUE(onlyFiles({}));
}

TEST_F(TreeFileSaveTest, YesToTheMissingFolderChoosesANameThatIsThenWritten) {
  treeFileDir = path("missing/tree.vqt");
  platform.dialogs().expect(DlgType::Error, "does not exist, change it!", Btn::Yes);
  platform.dialogs().expectFile(true, path("tree.vqt"));
  platform.dialogs().expectExact(DlgType::Plain,
                                 "Results quantisation tree was saved in \"" + path("tree.vqt") + "\"");
  save();
  expectSaved(path("tree.vqt"));
  EXPECT_EQ(hooks.calls, std::vector<std::string>{"initWrite"});
}

// The folder is created first, otherwise the question about a missing folder would come instead.
// The notice does not forbid the other folder: choosing the same name again saves the tree there.
TEST_F(TreeFileSaveTest, AFolderOtherThanTheReportsIsPointedOutBeforeTheDialog) {
  std::filesystem::create_directory(platform.programDir() / "trees");
  treeFileDir = path("trees/tree.vqt");
  platform.dialogs().expectExact(DlgType::Plain,
                                 ">test>saveTree>openTreeFileToSave\r\nWarning\r\nPath to report "
                                 "file and to tree file are different, i.e. \"" +
                                     path("trees") + "\" <>\"" + platform.programDir().string() +
                                     "\"\r\nTry to change it.");
  platform.dialogs().expectFile(true, treeFileDir);
  platform.dialogs().expect(DlgType::Plain, "Results quantisation tree was saved in");
  save();
  expectSaved(path("trees/tree.vqt"));
}

// Either checkbox is enough to replace the file with no dialog queued, and the input name is not
// used although oncePerformed is false. The old text is written again each round, so the second
// round also proves a replacement.
TEST_F(TreeFileSaveTest, WithoutQuestionsTheFileIsReplacedAndPerStepSavesTurnTheOptionOff) {
  for (bool perStep : {false, true}) {
    SCOPED_TRACE(perStep ? "after every step" : "overwrite without warning");
    writeOld(treeFileDir);
    ctx.form1.CheckBox17.setChecked(!perStep);
    ctx.form1.CheckBox18.setChecked(perStep);
    ctx.session.oncePerformed = false; // the name stays all the same
    save();
    expectSaved(path("tree.vqt"));
    EXPECT_EQ(ctx.form1.CheckBox17.Checked(), !perStep);
  }
}

// Three failures in a row on one fixture: a write that breaks off, the same under a newly derived
// name, and a name that is a folder. The state left by one part carries into the next.
TEST_F(TreeFileSaveTest, AFailedWriteSaysSoKeepsTheEarlierFileAndTheRunGoesOn) {
  ctx.form1.CheckBox17.setChecked(true);
  writeOld(treeFileDir);
  // A leaf list that runs past its array breaks the writing half way.
  ctx.totals.leafNodeNbr = std::uint16_t(ctx.totals.leafNodes.size() + 1);
  // The expected text stops at the opening parenthesis, so what follows it in the message is not
  // pinned down.
  platform.dialogs().expect(DlgType::Plain,
                            "The quantisation tree could not be written to\r\n\"" + treeFileDir + "\"\r\n(");
  save();
  EXPECT_FALSE(ctx.treeFile.treeSaved);
  EXPECT_EQ(readBytes(treeFileDir), "old tree");
  EXPECT_TRUE(onlyFiles({"tree.vqt"}));
  ASSERT_FALSE(report.lines.empty());
  // Only the ending is compared. The line for a user's decline would not match, because it has
  // "(on user request)" before "was not saved!".
  EXPECT_TRUE(report.lines.back().ends_with("Resulted quantisation tree was not saved!"));

  // A new name taken without a dialog is not announced as saved when the writing fails.
  ctx.form1.CheckBox17.setChecked(false);
  // The leaf count is still too large from the first part, so this write fails as well. The name
  // becomes "s2_Tree.vqt", and only the failure dialog is queued, not the one that says the tree
  // was saved.
  ctx.session.oncePerformed = false;
  ctx.input.inpFileDir = "/data/s2.txt";
  platform.dialogs().expect(DlgType::Plain,
                            "The quantisation tree could not be written to\r\n\"" + path("s2_Tree.vqt"));
  save();
  EXPECT_FALSE(ctx.treeFile.treeSaved);
  EXPECT_TRUE(onlyFiles({"tree.vqt"}));

  // A name that is a folder cannot take the file.
  ctx.form1.CheckBox17.setChecked(true);
  // Without leaves the earlier cause of failure is gone, so what fails now is the name itself.
  // CheckBox17 is on again so that the existing name raises no question.
  ctx.totals.leafNodeNbr = 0;
  treeFileDir = path("folder");
  std::filesystem::create_directory(treeFileDir);
  platform.dialogs().expect(DlgType::Plain,
                            "The quantisation tree could not be written to\r\n\"" + treeFileDir);
  save();
  EXPECT_FALSE(ctx.treeFile.treeSaved);
  // The folder is still there, and no temporary file is left beside it after the three failures.
  EXPECT_TRUE(onlyFiles({"tree.vqt", "folder"}));
}

} // namespace
} // namespace tesmar::run
