#pragma once
// The Data Reader's plots, drawn on its canvas inside the rectangles of five panels that are hidden when a
// curve is drawn there: the T0 strip (Panel1) and the areas of panel numbers 2 (wave), 3 (spectra), 4
// (cepstra) and 5 (phase angles). Every frame sets the scales its area's curves and the cursor readout use;
// the message pump runs after every element drawn, so the stepping buttons act in the middle of a drawing.
//
// Drawing never fails on a file's values: an area whose frame would have an x or y range of 0 gets no frame
// and no curves, a curve is drawn over the values its stream holds, and values that are no number are left
// out.
#include <cstdint>
#include <span>

#include "data_reader.hpp"

namespace tesmar::reader {

// The panel of a plot area, 1..5.
Panel& plotPanel(TForm2& Form2, int area);

// The frames and axes of the T0 strip and of every area a stream of the file is drawn in; the first stream
// of an area (in file order) with finite scales sets the area's scales.
void DataFrames(DataReader& dr);
inline void FramesRepaint(DataReader& dr) {
  DataFrames(dr);
}

// Each event's first curve in the areas 3 to 5 erases the area; the wave area is erased by every curve.
void setClearFlags(DataReader& dr);

// Stream s (file order) in its area, its values magnified by scaler; F0 places the pitch marker on the
// cepstra. Nothing while "Sho&w graphics" is unchecked.
void showGraph(DataReader& dr, std::uint32_t s, float scaler, std::span<const Item> analysis, float F0);

// One point of the T0 trace: the pitch period of event iw, and its category-1 value zn2 above the trace
// when it changes. A new page of the strip starts whenever the event's x reaches a multiple of its width.
// An event without a pitch (F0 not above 0) gets no dash.
void T0plot(DataReader& dr, std::uint32_t iw, float F0, std::uint8_t zn2);

} // namespace tesmar::reader
