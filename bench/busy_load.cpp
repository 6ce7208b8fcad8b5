// A test load for the benches: processes that keep a processor busy, steadily or switching on and off.
//
//   busy_load processes [--on MS] [--off MS] [--together] [--seconds S]
//
// Each process spins for about MS milliseconds, then sleeps for about MS milliseconds, and again (each
// stretch drawn between half and one and a half times its mean, so that the load keeps changing); with
// --off 0 (the default) it spins all the time. With --together the processes switch on and off in step, all
// at once, the hardest case for a program that sizes its threads by the load it sees. The load ends after S
// seconds (600 by default), or when the first process gets a signal to end: the others end with it. The
// first line printed gives the processes' ids.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Settings {
  int processes = 8;
  double onMs = 100;
  double offMs = 0;
  bool together = false;
  double seconds = 600;
};

void spinUntil(Clock::time_point end) {
  volatile unsigned long sink = 0;
  while (Clock::now() < end)
    for (int i = 0; i < 1000; ++i)
      sink = sink + unsigned(i);
}

// One process of the load: on and off until the end. Processes in step keep to a common clock (stretches of
// the mean lengths from the load's start), the others draw each stretch.
[[noreturn]] void busy(const Settings& s, Clock::time_point start, unsigned seed) {
  const Clock::time_point end =
      start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s.seconds));
  if (s.offMs <= 0) {
    spinUntil(end);
    std::_Exit(0);
  }
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> share(0.5, 1.5);
  const auto ms = [](double v) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(v));
  };
  Clock::time_point at = start;
  if (!s.together) // a random phase: the processes do not start together
    at += ms(std::uniform_real_distribution<double>(0, s.onMs + s.offMs)(random));
  std::this_thread::sleep_until(std::min(at, end));
  while (at < end) {
    at += ms(s.together ? s.onMs : s.onMs * share(random));
    spinUntil(std::min(at, end));
    at += ms(s.together ? s.offMs : s.offMs * share(random));
    std::this_thread::sleep_until(std::min(at, end));
  }
  std::_Exit(0);
}

std::vector<pid_t> children;

void endAll(int) {
  for (pid_t child : children)
    ::kill(child, SIGTERM);
}

} // namespace

int main(int argc, char** argv) {
  Settings s;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--on" && i + 1 < argc)
      s.onMs = std::max(1.0, std::atof(argv[++i]));
    else if (a == "--off" && i + 1 < argc)
      s.offMs = std::max(0.0, std::atof(argv[++i]));
    else if (a == "--together")
      s.together = true;
    else if (a == "--seconds" && i + 1 < argc)
      s.seconds = std::max(0.0, std::atof(argv[++i]));
    else if (!a.empty() && a[0] != '-')
      s.processes = std::clamp(std::atoi(a.c_str()), 1, 256);
    else {
      std::fprintf(stderr, "usage: busy_load processes [--on MS] [--off MS] [--together] [--seconds S]\n");
      return 2;
    }
  }
  const Clock::time_point start = Clock::now();
  for (int p = 0; p < s.processes; ++p) {
    const pid_t child = ::fork();
    if (child == 0)
      busy(s, start, 7919u * unsigned(p) + 17u);
    if (child < 0) {
      std::perror("fork");
      endAll(0);
      return 1;
    }
    children.push_back(child);
  }
  std::string ids = "busy_load: " + std::to_string(::getpid());
  for (pid_t child : children)
    ids += " " + std::to_string(child);
  std::printf("%s\n", ids.c_str());
  std::fflush(stdout);
  std::signal(SIGTERM, endAll);
  std::signal(SIGINT, endAll);
  // Until every process has ended (a signal interrupts the wait, not the waiting).
  while (::wait(nullptr) > 0 || errno == EINTR) {
  }
  return 0;
}
