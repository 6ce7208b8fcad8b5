#pragma once
// What the main window does for the layers below it: the engine's upward calls (the category names, the
// init file, the response checker of restored options, the plots), the catalogue's (the break request, the
// built-in options) and the run's (the frames of the step plots). The program's context holds one and binds
// it at start.
#include "engine/events/engine_hooks.hpp"
#include "errors/errors_context.hpp"
#include "run/state/plot_hooks.hpp"

namespace tesmar {
struct ProgramContext;
} // namespace tesmar

namespace tesmar::mainwin {

class WindowHooksImpl final : public engine::WindowHooks,
                              public errors::MainWindowHooks,
                              public run::PlotHooks {
public:
  explicit WindowHooksImpl(ProgramContext& ctx) : ctx_(ctx) {}

  void showTxtInputRecord(Panel& panel, const engine::TdataRecord& record, std::int16_t txtStretch,
                          std::string& xDescr) override;
  void showModifiedInput(Panel& panel, bool stndrd, std::string& xDescr) override;
  void blindFrames(TColor rColor) override;
  void YnameActualize() override;
  void initWrite() override;
  void ResponseCheckerSettings() override;
  void IRdrawings(Panel& panel, Canvas& canvas, std::uint16_t classNbr, double prevX, double currX,
                  double& prevY, double currY, double wspy, double topHeight, TColor lineColor) override;
  void VertLine(Panel& panel, Canvas& canvas, TColor cl, double currX, std::int32_t currY) override;

  void button16_Click(std::string_view callChain) override;
  void initDefaults() override;

  void IRframe(Panel& panel, Canvas& canvas, std::uint16_t classNbr, double stretch,
               const std::array<double, engine::cathVariables>& ceilings, engine::PlotScale& scale,
               bool ceils, std::string_view Xdescr, std::string_view callChain) override;

private:
  ProgramContext& ctx_;
};

} // namespace tesmar::mainwin
