#pragma once
// Vectors of W 64-bit reals for the kernels that settle cheaply what is then decided exactly (the near
// filter, the bounds of CART's candidate cuts) and for exact integer sums, with the matching vectors of
// 32-bit reals, of lane masks and of bytes. The kernels are written once for any W and compiled for the
// vector widths of the processor; what they compute is only ever compared against proven error bounds, so the
// width never changes a result.
#include <cstdint>
#include <cstring>
#include <immintrin.h>

namespace tesmar::engine::simd {

template <int W> struct Lanes;
template <> struct Lanes<2> {
  typedef double d __attribute__((vector_size(16)));
  typedef float f __attribute__((vector_size(8)));
  typedef long long mask __attribute__((vector_size(16)));
  typedef unsigned char bytes __attribute__((vector_size(2)));
};
template <> struct Lanes<4> {
  typedef double d __attribute__((vector_size(32)));
  typedef float f __attribute__((vector_size(16)));
  typedef long long mask __attribute__((vector_size(32)));
  typedef unsigned char bytes __attribute__((vector_size(4)));
};
template <> struct Lanes<8> {
  typedef double d __attribute__((vector_size(64)));
  typedef float f __attribute__((vector_size(32)));
  typedef long long mask __attribute__((vector_size(64)));
  typedef unsigned char bytes __attribute__((vector_size(8)));
};

template <class V, class T> [[gnu::always_inline]] inline void load(V& v, const T* p) {
  std::memcpy(&v, p, sizeof v);
}
template <class V, class T> [[gnu::always_inline]] inline void store(T* p, const V& v) {
  std::memcpy(p, &v, sizeof v);
}

// The widest vectors of 64-bit reals the processor offers: 8, 4 or 2 lanes.
inline int widestLanes() {
  if (__builtin_cpu_supports("avx512f"))
    return 8;
  if (__builtin_cpu_supports("avx2"))
    return 4;
  return 2;
}

} // namespace tesmar::engine::simd
