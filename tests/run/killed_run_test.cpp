// A run whose process is killed in the middle leaves a report that holds every line of the steps it
// completed: the report is on the disk after every part of a run, not only when it is closed.
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "break_button.hpp"
#include "golden.hpp"
#include "reported_run.hpp"
#include "run_fixture.hpp"
#include "sets/set_text.hpp"

namespace tesmar::run {
namespace {

using namespace engine::testing::items;
using testing::readBytes;

using KilledRunTest = testing::RunTest;

// K = 6 with the leaf tables inserted after step 3: the process is killed once step 4 is under way.
TEST_F(KilledRunTest, TheReportHoldsEveryLineOfTheStepsDone) {
  testing::ReportedRunOptions o;
  o.divisions = {.method = cart, .setCriterion = distortion, .featureCriterion = distortion};
  o.K = 6;
  o.categories = {true, true, false, false};
  ctx.form1.CheckBox29.setChecked(true);
  std::string steps = "[3]";
  ctx.sets.InsertMegaSet = sets::MegaSetConstructor(platform.dialogs(), steps);
  const gen::EventSample sample = gen::randomSample({.count = 60, .size = 3, .seed = 11});

  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    testing::AtStep kill(platform, ctx, 4, [] { std::raise(SIGKILL); });
    try {
      testing::reportedRun(ctx, sample, o);
    } catch (...) {
    }
    _exit(0); // not killed: the parent fails the test
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the run was not killed";
  const std::string killed = readBytes("report.txt");
  std::filesystem::remove("report.txt");

  testing::reportedRun(ctx, sample, o);
  const std::string complete = readBytes("report.txt");
  const std::size_t step4 = complete.find("\r\n|    4 |");
  ASSERT_NE(step4, std::string::npos);
  ASSERT_NE(complete.find("Now table 1 is continued"), std::string::npos);
  EXPECT_EQ(killed, complete.substr(0, step4 + 2));
}

} // namespace
} // namespace tesmar::run
