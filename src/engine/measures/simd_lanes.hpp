#pragma once
// Vectors of W 64-bit reals for the kernels that settle cheaply what is then decided exactly (the near
// filter, the bounds of CART's candidate cuts) and for exact integer sums, with the matching vectors of
// 32-bit reals, of lane masks, of 64-bit integers taken modulo 2^64 and of bytes. The kernels are written
// once for any W and compiled for the vector widths of the processor; what they compute is only ever
// compared against proven error bounds, or exact, so the width never changes a result.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <immintrin.h>

namespace tesmar::engine::simd {

template <int W> struct Lanes;
template <> struct Lanes<2> {
  typedef double d __attribute__((vector_size(16)));
  typedef float f __attribute__((vector_size(8)));
  typedef long long mask __attribute__((vector_size(16)));
  typedef unsigned long long units __attribute__((vector_size(16)));
  typedef unsigned char bytes __attribute__((vector_size(2)));
};
template <> struct Lanes<4> {
  typedef double d __attribute__((vector_size(32)));
  typedef float f __attribute__((vector_size(16)));
  typedef long long mask __attribute__((vector_size(32)));
  typedef unsigned long long units __attribute__((vector_size(32)));
  typedef unsigned char bytes __attribute__((vector_size(4)));
};
template <> struct Lanes<8> {
  typedef double d __attribute__((vector_size(64)));
  typedef float f __attribute__((vector_size(32)));
  typedef long long mask __attribute__((vector_size(64)));
  typedef unsigned long long units __attribute__((vector_size(64)));
  typedef unsigned char bytes __attribute__((vector_size(8)));
};

template <class V, class T> [[gnu::always_inline]] inline void load(V& v, const T* p) {
  std::memcpy(&v, p, sizeof v);
}
template <class V, class T> [[gnu::always_inline]] inline void store(T* p, const V& v) {
  std::memcpy(p, &v, sizeof v);
}

// The square roots of the lanes of v, in place, each correctly rounded as the scalar root is. (In place: a
// vector passed by value would be passed differently by callers of different widths.)
[[gnu::target("avx512f")]] inline void sqrtLanes(Lanes<8>::d& v) {
  v = (Lanes<8>::d)_mm512_mask_sqrt_pd((__m512d)v, 0xFF, (__m512d)v);
}
[[gnu::target("avx")]] inline void sqrtLanes(Lanes<4>::d& v) {
  v = (Lanes<4>::d)_mm256_sqrt_pd((__m256d)v);
}
[[gnu::always_inline]] inline void sqrtLanes(Lanes<2>::d& v) {
  v = (Lanes<2>::d)_mm_sqrt_pd((__m128d)v);
}

// The 32-bit reals f widened to 64 bits into d, in one instruction where the compiler would take several.
[[gnu::target("avx512f")]] inline void widenLanes(Lanes<8>::d& d, const Lanes<8>::f& f) {
  d = (Lanes<8>::d)_mm512_maskz_cvtps_pd(0xFF, (__m256)f);
}
[[gnu::target("avx")]] inline void widenLanes(Lanes<4>::d& d, const Lanes<4>::f& f) {
  d = (Lanes<4>::d)_mm256_cvtps_pd((__m128)f);
}
[[gnu::always_inline]] inline void widenLanes(Lanes<2>::d& d, const Lanes<2>::f& f) {
  d = __builtin_convertvector(f, Lanes<2>::d);
}

// acc += x in the lanes where is all bits set, the other lanes keeping acc as it is: one masked addition
// where the processor has lane masks.
[[gnu::target("avx512f")]] inline void addWhere(Lanes<8>::d& acc, const Lanes<8>::mask& where,
                                                const Lanes<8>::d& x) {
  const __mmask8 k = _mm512_test_epi64_mask((__m512i)where, (__m512i)where);
  acc = (Lanes<8>::d)_mm512_mask_add_pd((__m512d)acc, k, (__m512d)acc, (__m512d)x);
}
[[gnu::target("avx")]] inline void addWhere(Lanes<4>::d& acc, const Lanes<4>::mask& where,
                                            const Lanes<4>::d& x) {
  acc += (Lanes<4>::d)((Lanes<4>::mask)x & where);
}
[[gnu::always_inline]] inline void addWhere(Lanes<2>::d& acc, const Lanes<2>::mask& where,
                                            const Lanes<2>::d& x) {
  acc += (Lanes<2>::d)((Lanes<2>::mask)x & where);
}

// acc += d d: with eight lanes by a fused multiply-add (the square not rounded on its own), otherwise the
// square rounded, then added.
[[gnu::target("avx512f")]] inline void addSquare(Lanes<8>::d& acc, const Lanes<8>::d& d) {
  acc = (Lanes<8>::d)_mm512_fmadd_pd((__m512d)d, (__m512d)d, (__m512d)acc);
}
[[gnu::target("avx")]] inline void addSquare(Lanes<4>::d& acc, const Lanes<4>::d& d) {
  acc += d * d;
}
[[gnu::always_inline]] inline void addSquare(Lanes<2>::d& acc, const Lanes<2>::d& d) {
  acc += d * d;
}

// Whether any lane of a mask has a bit set.
[[gnu::target("avx512f")]] inline bool anyLane(const Lanes<8>::mask& m) {
  return _mm512_test_epi64_mask((__m512i)m, (__m512i)m) != 0;
}
[[gnu::target("avx")]] inline bool anyLane(const Lanes<4>::mask& m) {
  return !_mm256_testz_si256((__m256i)m, (__m256i)m);
}
[[gnu::always_inline]] inline bool anyLane(const Lanes<2>::mask& m) {
  return (m[0] | m[1]) != 0;
}

// The widest lanes the kernels may take, 0 for as many as the processor offers. The tests narrow it: a
// processor with wide vectors never picks the narrower forms, which other processors run.
inline std::atomic<int> lanesLimit{0};

// The widest vectors of 64-bit reals the processor offers (within lanesLimit): 8, 4 or 2 lanes.
inline int widestLanes() {
  const int widest = __builtin_cpu_supports("avx512f") ? 8 : __builtin_cpu_supports("avx2") ? 4 : 2;
  const int limit = lanesLimit.load(std::memory_order_relaxed);
  return limit > 0 ? std::min(widest, limit) : widest;
}

} // namespace tesmar::engine::simd
