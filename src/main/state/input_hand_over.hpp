#pragma once
// The Data Reader's hand-over of a chosen input to the main window's input preparation: the program's
// context holds one and binds it as the Data Reader's hooks at start; input_preparation defines it.
#include <string_view>

#include "reader/data_reader.hpp"

namespace tesmar {
struct ProgramContext;
} // namespace tesmar

namespace tesmar::mainwin {

class InputHandOver final : public reader::ReaderHooks {
public:
  explicit InputHandOver(ProgramContext& ctx) : ctx_(ctx) {}
  void dataPrepare2(std::string_view callChain) override;

private:
  ProgramContext& ctx_;
};

} // namespace tesmar::mainwin
