/*
 * Runs a handler and shows a std::exception it throws as an error dialog; ProgramHalt passes
 * through.
 */
#include "platform.hpp"

namespace tesmar {

void dispatch(Platform& platform, const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    platform.dialogs().show({DlgType::Error, e.what(), Btn::OK, {}});
  }
}

} // namespace tesmar
