#pragma once
// The lines a reading writes into the report: they go to the report file while it is open for writing, and
// nowhere before the report module has bound it.
#include <string_view>

#include "errors/errors_context.hpp"

namespace tesmar::engine {

inline void reportLine(ErrorsContext& ctx, std::string_view text) {
  if (errors::ReportCopy* report = ctx.catalogue.report; report && report->openForWriting())
    report->writeLine(text);
}

inline void reportFlush(ErrorsContext& ctx) {
  if (errors::ReportCopy* report = ctx.catalogue.report; report && report->openForWriting())
    report->flush();
}

} // namespace tesmar::engine
