/*
 * Reads an integer from an edit box, asking until one is given. A valid box returns at once, with
 * box and label untouched.
 */
#include "threshold_edit.hpp"

#include <optional>
#include <string>

#include "platform/number_forms.hpp"
#include "run/state/run_context.hpp"

namespace tesmar::run {

std::int32_t thresholdOf(RunContext& ctx, Edit& edit, Label& shown, std::string_view promptTail,
                         long double proposal) {
  std::string text(trimBlanks(edit.Text()));
  std::optional<std::int32_t> value = tryStrToInt(text);
  if (value)
    return *value;
  const std::string offered = std::to_string(roundHalfEven(proposal));
  while (!value) {
    // The prompt repeats the last refused answer, while the offered value stays the same.
    text = ctx.platform.dialogs().inputBox("Correct edit box text", text + std::string(promptTail), offered);
    value = tryStrToInt(trimBlanks(text));
  }
  edit.setText(std::to_string(*value));
  shown.setCaption(edit.Text());
  return *value;
}

} // namespace tesmar::run
