#pragma once
// The program's state is layered as its libraries are: each layer's context adds its own module state to
// the one below, and a procedure takes the narrowest context it needs (a Program converts to any of them).
//   UiContext (platform, both windows) <- ErrorsContext (sets, catalogue) <- EngineContext <- RunContext
//   <- Program (main window and Data Reader).
// Tests build the context of the layer they test on the headless platform; nothing is a hidden global.
#include "form1.hpp"
#include "form2.hpp"
#include "platform/platform.hpp"

namespace tesmar {

struct UiContext {
  explicit UiContext(Platform& p);
  UiContext(const UiContext&) = delete;
  UiContext& operator=(const UiContext&) = delete;

  Platform& platform;
  Tform1 form1;
  TForm2 Form2;
};

} // namespace tesmar
