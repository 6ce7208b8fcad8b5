/*
 * Gives the name of a single button or dialog type as text; a button value outside the enumerators
 * gives a question mark.
 */
#include "dialogs.hpp"

namespace tesmar {

std::string_view btnName(Btn b) {
  switch (b) {
  case Btn::None:
    return "None";
  case Btn::OK:
    return "OK";
  case Btn::Cancel:
    return "Cancel";
  case Btn::Abort:
    return "Abort";
  case Btn::Retry:
    return "Retry";
  case Btn::Ignore:
    return "Ignore";
  case Btn::Yes:
    return "Yes";
  case Btn::No:
    return "No";
  }
  return "?";
}

std::string_view dlgTypeName(DlgType t) {
  // Indexed by the enumerator's value, so the order must follow DlgType: Error is 2.
  static constexpr std::string_view names[] = {"Plain", "Warning", "Error", "Information", "Confirmation", "Box"};
  return names[static_cast<int>(t)];
}

} // namespace tesmar
