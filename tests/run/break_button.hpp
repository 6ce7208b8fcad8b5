#pragma once
// The main window's break button as a run meets it, for the tests of the run: a click disables the button,
// lets the window messages run and asks whether to finish the run at this step; Yes makes the run stop at the
// end of its step, No enables the button again. It is also the catalogue's break of a session. And a trigger
// that runs a user action while a chosen step of the run is under way.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "run/state/run_context.hpp"
#include "support/headless_platform.hpp"

namespace tesmar::run::testing {

inline constexpr std::string_view breakQuestion =
    "Finish current space quantization process at this step?\r\nIf requested, second pass will be still "
    "performed.\r\nBe patient, currently pending step must be finished!";

// Runs an action at the first pump once the run's step `step` is under way (the pump before its search).
// Keep it until the run ends.
class AtStep {
public:
  AtStep(HeadlessPlatform& platform, const RunContext& ctx, std::uint16_t step, std::function<void()> action)
      : platform_(platform), ctx_(ctx), step_(step), action_(std::move(action)) {
    arm();
  }
  AtStep(const AtStep&) = delete;
  AtStep& operator=(const AtStep&) = delete;

private:
  void arm() {
    platform_.atPump(1, [this] {
      if (ctx_.tree.step == step_)
        action_();
      else
        arm();
    });
  }
  HeadlessPlatform& platform_;
  const RunContext& ctx_;
  std::uint16_t step_;
  std::function<void()> action_;
};

class BreakButton : public errors::MainWindowHooks {
public:
  explicit BreakButton(RunContext& ctx) : ctx_(ctx) { ctx.catalogue.mainWindow = this; }

  void button16_Click(std::string_view) override {
    Tform1& f = ctx_.form1;
    f.Button16.setEnabled(false);
    ctx_.platform.pump();
    if (ctx_.platform.dialogs().messageBox(breakQuestion, "", {Btn::Yes, Btn::No}) == Btn::Yes)
      ctx_.session.interrupt = true;
    else
      f.Button16.setEnabled(true);
    ctx_.platform.pump();
  }
  void initDefaults() override {}

  // The user clicks the button once the run's step `step` is under way.
  void clickDuringStep(HeadlessPlatform& platform, std::uint16_t step) {
    click_ =
        std::make_unique<AtStep>(platform, ctx_, step, [this] { button16_Click(">Tform1.Button16Click"); });
  }

private:
  RunContext& ctx_;
  std::unique_ptr<AtStep> click_;
};

} // namespace tesmar::run::testing
