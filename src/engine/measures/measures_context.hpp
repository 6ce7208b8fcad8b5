#pragma once
// The measures' layer of the program state, on the preprocessing's layer.
#include "distances.hpp"
#include "division_kernels.hpp"
#include "engine/preprocessing/preprocess_context.hpp"

namespace tesmar {

struct MeasuresContext : PreprocessContext {
  explicit MeasuresContext(Platform& p) : PreprocessContext(p) {}

  engine::Measures measures;
  engine::Kernels kernels;
};

} // namespace tesmar
