/*
 * Turns a lock's name into a file name and takes an exclusive flock on that file without waiting,
 * so a second process asking for the same name in the same folder gets its answer at once.
 */
#include "instance_lock.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tesmar::qt {

std::string lockFileName(std::string_view name) {
  std::string file;
  for (char c : name.substr(0, 200)) {
    bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                c == '-' || c == '_';
    file += safe ? c : '_';
  }
  // An empty name gives "_.lock", and ".x" gives "_.x.lock".
  if (file.empty() || file.front() == '.')
    file.insert(file.begin(), '_');
  return file + ".lock";
}

bool takeInstanceLock(const std::filesystem::path& dir, std::string_view name) {
  std::filesystem::path file = dir / lockFileName(name);
  // the descriptor stays open (and the lock held) until the process ends
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0)
    return true;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
    return true;
  // close() may change errno, so the reason is saved first.
  int error = errno;
  ::close(fd);
  return error != EWOULDBLOCK;
}

} // namespace tesmar::qt
