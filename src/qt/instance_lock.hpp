#pragma once
// The single-instance lock: an advisory lock on a file named from the lock's name in a folder of the user's
// own. The system releases it when the holding process ends in any way, so a crash never leaves a stale lock.
#include <filesystem>
#include <string>
#include <string_view>

namespace tesmar::qt {

// The lock's name as a safe file name: letters, digits, ".", "-" and "_" stay, anything else becomes "_",
// a leading "." becomes "_", and the result is at most 200 characters long.
std::string lockFileName(std::string_view name);

// Takes the named lock in `dir` and keeps it until the process ends. False only when another holder has it;
// when the lock file cannot be made at all, the check cannot be done and the caller may go on (true).
bool takeInstanceLock(const std::filesystem::path& dir, std::string_view name);

} // namespace tesmar::qt
