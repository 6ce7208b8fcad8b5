// The system's services of the Qt platform: the single-instance lock, the program's folder, the user's
// conventions read once, the memory budget, the clock and the event pump.
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "qt/instance_lock.hpp"
#include "qt_test.hpp"

namespace tesmar {
namespace {

TEST(InstanceLock, TheNameBecomesASafeFileName) {
  // Each character unfit for a file name turns into an underscore, and a name that starts with a
  // dot gets one more in front: "../../etc/passwd" becomes ".._.._etc_passwd", then
  // "_.._.._etc_passwd.lock".
  const std::pair<std::string, std::string> cases[] = {
      {"Tesmar program is already launched", "Tesmar_program_is_already_launched.lock"},
      {"../../etc/passwd", "_.._.._etc_passwd.lock"},
      {".hidden", "_.hidden.lock"},
      {"", "_.lock"},
      {"a/b\\c:d", "a_b_c_d.lock"},
  };
  for (const auto& [name, file] : cases)
    EXPECT_EQ(qt::lockFileName(name), file) << name;
  // A long name is cut to 200 characters before the 5 of ".lock" are added, so 300 come out as
  // 205.
  EXPECT_EQ(qt::lockFileName(std::string(300, 'x')).size(), 200u + 5u);
}

TEST(InstanceLock, ASecondHolderIsRefusedUntilTheFirstProcessEndsHowever) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  std::filesystem::path folder = dir.path().toStdString();
  // The pipe orders the two processes: the parent's read blocks until the child has tried for the
  // lock, so the parent's own attempt cannot come first.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    char held = qt::takeInstanceLock(folder, "Tesmar program is already launched") ? '1' : '0';
    // _exit runs no destructors; a normal return would let the child's copy of `dir` delete the
    // folder the parent still uses.
    if (write(ready[1], &held, 1) != 1)
      _exit(2);
    pause(); // killed below, as a crash would end it
    _exit(0);
  }
  char held = 0;
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  EXPECT_EQ(held, '1');
  EXPECT_FALSE(qt::takeInstanceLock(folder, "Tesmar program is already launched"));
  kill(child, SIGKILL);
  // kill only sends the signal. Waiting for the child's end makes sure its lock is released before
  // the next attempt.
  waitpid(child, nullptr, 0);
  EXPECT_TRUE(qt::takeInstanceLock(folder, "Tesmar program is already launched"));
  // the holder itself is refused too: the lock counts holders, not processes
  EXPECT_FALSE(qt::takeInstanceLock(folder, "Tesmar program is already launched"));
  close(ready[0]);
  close(ready[1]);
}

TEST(InstanceLock, AFolderThatCannotHoldTheLockLetsTheProgramRun) {
  // Only a lock already held refuses the start; a folder that does not exist counts as success.
  EXPECT_TRUE(qt::takeInstanceLock("/nonexistent-folder-of-tesmar", "x"));
}

class Services : public testing::QtTest {};

TEST_F(Services, ThePlatformsLockRefusesASecondHolder) {
  // The process id keeps test runs at the same time from refusing each other, as they share the
  // runtime folder.
  std::string name = "Tesmar test lock " + std::to_string(getpid());
  EXPECT_TRUE(platform.instanceLock(name));
  QtPlatform other;
  EXPECT_FALSE(other.instanceLock(name));
  std::filesystem::remove(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).toStdString() +
                          "/" + qt::lockFileName(name));
}

TEST_F(Services, TheProgramsFolderTheUsersConventionsAndTheMemoryBudget) {
  EXPECT_TRUE(std::filesystem::exists(platform.programDir() / "qt_tests"));
  NumLocale user = userLocale();
  EXPECT_EQ(platform.locale().decimalSeparator, user.decimalSeparator);
  EXPECT_EQ(platform.locale().shortDateFormat, user.shortDateFormat);
  EXPECT_EQ(platform.memory().limit(), systemMemoryBudget());
  DateTime now = platform.now();
  EXPECT_GE(now.year, 2024);
  EXPECT_GT(platform.screenSize().width, 0);
}

TEST_F(Services, ThePumpRunsWhatIsDueAndAWaitEndsWhenItsConditionHolds) {
  bool ran = false;
  QTimer::singleShot(0, [&] { ran = true; });
  platform.pump();
  EXPECT_TRUE(ran);

  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(1);
  // The timer keeps firing, so a wait that overran its condition would leave more than 3 ticks.
  platform.waitUntil([&] { return ticks >= 3; });
  EXPECT_EQ(ticks, 3);
}

} // namespace
} // namespace tesmar
