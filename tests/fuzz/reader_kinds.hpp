#pragma once
// The Data Reader's messages as dialog kinds, every placeholder any text: for the targets that read feature
// files.
#include "fuzz_support.hpp"
#include "reader/reader_messages.hpp"

namespace tesmar::fuzz {

DialogKind readerKind(reader::Msg id, DlgType type = DlgType::Plain);

} // namespace tesmar::fuzz
