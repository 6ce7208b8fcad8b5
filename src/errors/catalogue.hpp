#pragma once
// The numbered messages of the program. Each entry takes the values its text quotes: first the parameters the
// program has always passed, then the values of later layers that the text also quotes (the run's step, a
// node's son link, a path), which the caller hands in. An entry shows its text, copies it into the report
// while the report is open for writing, and returns, returns the answer, requests the break of the session,
// changes a setting or ends the program (ProgramHalt, after its report copy is written and flushed).
#include <cstdint>
#include <string_view>

#include "errors_context.hpp"
#include "platform/text_file.hpp"

namespace tesmar::errors {

// Input, file and memory.
void error0(ErrorsContext& ctx, std::string_view callChain, std::string_view s);
// Both close the tree file being read and quote its path.
void error1(ErrorsContext& ctx, TextReader& treeFile, bool& result);
void error2(ErrorsContext& ctx, TextReader& treeFile);
// Silent while the event reading is being stopped.
void error26(ErrorsContext& ctx, std::string_view s, std::uint8_t l, std::uint8_t m,
             std::string_view inputFile, bool stopPending);
void error36(ErrorsContext& ctx, std::string_view FileDir, std::int64_t FFTwindowsWidth);
void error37(ErrorsContext& ctx, std::string_view collectionFile);
void error47(ErrorsContext& ctx, std::string_view s);
void error48(ErrorsContext& ctx);
void error49(ErrorsContext& ctx, std::uint32_t runEventNbr);
void error71(ErrorsContext& ctx, std::uint16_t nc, std::uint16_t vectorsSize, std::string_view callChain);
void error100(ErrorsContext& ctx, std::string_view inputFile);
void error260(ErrorsContext& ctx, std::string_view s);

// Program errors found by consistency checks.
void error8(ErrorsContext& ctx, std::int64_t heapTop, std::int64_t CentroidsNb_glob);
void error9(ErrorsContext& ctx, std::uint32_t startNodeAddr, std::string_view callChain, std::int64_t son);
void error15(ErrorsContext& ctx, std::uint16_t leafNodeNbr, std::string_view callChain, std::uint16_t step);
void error27(ErrorsContext& ctx, std::uint32_t n, std::uint32_t k1, std::uint32_t k2, std::string_view s);
void error28(ErrorsContext& ctx, std::uint16_t leafNodeNbr, std::string_view callChain, std::uint16_t step);
void error29(ErrorsContext& ctx, double result, std::uint16_t i);
void error31(ErrorsContext& ctx, std::uint32_t n, std::uint32_t k, std::uint32_t k1, std::uint32_t k2,
             std::string_view s, std::string_view callChain);
void error33(ErrorsContext& ctx, std::uint32_t eventNbr, std::uint32_t k);
void error34(ErrorsContext& ctx, std::string_view s, std::uint32_t startNodeAddr, std::uint16_t step,
             std::int64_t son);
void error35(ErrorsContext& ctx, std::string_view s);
void error38(ErrorsContext& ctx, std::string_view s);
void error39(ErrorsContext& ctx, std::string_view s);
void error50(ErrorsContext& ctx, std::uint32_t n, std::uint32_t cardinal, std::string_view s);
void error52(ErrorsContext& ctx, std::string_view s, std::uint32_t hb, std::uint32_t lb);
void error54(ErrorsContext& ctx, std::uint32_t n, std::uint32_t Card, std::uint16_t leaf, std::string_view s,
             std::string_view callChain);
void error56(ErrorsContext& ctx, std::int64_t j, std::int64_t lbhb, std::string_view s,
             std::string_view callChain);
void error57(ErrorsContext& ctx, std::int64_t lb2hb1, std::string_view s, std::string_view callChain);
void error58(ErrorsContext& ctx, std::string_view s);
void error64(ErrorsContext& ctx, std::int32_t i, std::string_view callChain);

// Run, exclude set and decisions.
void error5(ErrorsContext& ctx, std::string_view callChain);
// Yes returns 1, with which the caller takes the empty half as one event; No ends the program.
std::uint16_t error11(ErrorsContext& ctx, std::string_view callChain, std::uint16_t step,
                      std::string_view treeFile);
void error13(ErrorsContext& ctx, std::uint32_t eventNbr, std::uint16_t nodeNbr, std::uint16_t centroidsNb,
             std::uint16_t leafNodeNbr, std::string_view callChain, std::uint16_t step);
void error14(ErrorsContext& ctx, std::string_view callChain, std::uint16_t step);
void error44(ErrorsContext& ctx, std::int32_t rareEventNbr2);
void error45(ErrorsContext& ctx, std::uint32_t card1, std::uint32_t n, std::uint32_t eventNbr,
             std::string_view treeFile);
void error53(ErrorsContext& ctx, std::uint32_t n, std::uint32_t excludesetCard, std::string_view treeFile);
// The decisions act on the answer before they return (see the catalogue's table).
// Silent (Btn::None) when p1 + p2 is 0 or the two differ by at most half a part in mult; else the answer.
Btn error65(ErrorsContext& ctx, std::string_view s1, std::string_view cathName, long double p1,
            long double p2, std::int32_t mult, std::uint16_t step, std::string_view callChain);
void Error66(ErrorsContext& ctx, std::uint32_t i, std::uint32_t readEventNbr, sets::TarrSet& excludeSet,
             std::string_view callChain);
void error67(ErrorsContext& ctx, std::string_view inpFileDir, std::string_view currentDataSource,
             std::string_view callChain);
void error68(ErrorsContext& ctx, std::uint32_t i, std::uint32_t readEventNbr, std::string_view callChain);
void error69(ErrorsContext& ctx, std::uint32_t excludeSetCard, std::uint32_t readEventNbr,
             std::uint32_t rareEventNbr2, std::string_view callChain);
void error80(ErrorsContext& ctx);

// Options and the init file. The init-file reader closes its file itself when it stops reading.
void error42(ErrorsContext& ctx, std::int32_t& i, Edit& edit, const Label& labelx, std::string_view s);
void error46(ErrorsContext& ctx, std::string_view s, const RadioGroup& radio);
void error51(ErrorsContext& ctx);
// True for Yes: the caller then loads the built-in defaults.
bool error59(ErrorsContext& ctx, std::string_view programDir);
void error60(ErrorsContext& ctx, std::string_view programDir, std::string_view proc);
// Ends by setting every option to its built-in value (the main window's initDefaults).
void error61(ErrorsContext& ctx, std::string_view s);
void Error70(ErrorsContext& ctx, std::string_view callChain);

} // namespace tesmar::errors
