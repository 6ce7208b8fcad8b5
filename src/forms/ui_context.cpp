/*
 * Stores the platform reference and default-constructs both windows with their controls.
 */
#include "ui_context.hpp"

namespace tesmar {

UiContext::UiContext(Platform& p) : platform(p) {}

} // namespace tesmar
