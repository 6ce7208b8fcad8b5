#include "halves.hpp"

#include "errors/catalogue.hpp"

namespace tesmar::engine {

void checkHalves(ErrorsContext& ctx, const Halves& h, std::string_view procedure,
                 std::string_view callChain) {
  if (h.k1 != h.hb1 - h.lb0 + 1)
    errors::error56(ctx, h.k1, h.hb1 - h.lb0 + 1, procedure, callChain);
  if (h.k2 != h.hb0 - h.lb2 + 1)
    errors::error56(ctx, h.k2, h.hb0 - h.lb2 + 1, procedure, callChain);
  if (h.lb2 - h.hb1 != 1)
    errors::error57(ctx, h.lb2 - h.hb1, procedure, callChain);
  if (std::uint64_t(h.k1) + h.k2 != h.n || h.visited != h.n)
    errors::error31(ctx, h.n, h.visited, h.k1, h.k2, procedure, callChain);
}

} // namespace tesmar::engine
