#include "synth/steelspan.h"

#include "synth/samplebuffer.h"

#if defined(__x86_64__) || defined(__i386__)
#define PLECTORA_X86 1
#include <immintrin.h>
#endif

namespace plectora {

namespace {

void scalarspan(const std::int16_t* prev, std::int16_t* cur, std::int16_t* out, int n,
                DampMultiplier m) {
    for (int j = 0; j < n; ++j) {
        const std::int16_t sample = dampsample(sar1(prev[j]) + sar1(prev[j - 1]), m);
        cur[j] = sample;
        out[j] = sample;
    }
}

#ifdef PLECTORA_X86

constexpr int lanes = 16;

// How dampsample rounds for a given m: m = 1 leaves the sum as it is, and where m x s can
// never end in an exact half (canmakehalves), rounding halves up gives the same result.
enum class Rounding { none, halfup, halfeven };

// sar1(prev[j]) + sar1(prev[j - 1]) for sixteen samples: two halves of 16-bit samples add up
// within 16 bits, from -32768 to 32766.
[[gnu::target("avx2")]] inline __m256i halfsums(const std::int16_t* prev) {
    const __m256i now = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(prev));
    const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(prev - 1));
    return _mm256_add_epi16(_mm256_srai_epi16(now, 1), _mm256_srai_epi16(before, 1));
}

// m is under 2^42: split as high x 2^21 + low, each part times a 16-bit sum is a 32 x 32-bit
// product, exact in 64 bits, and so is their sum m x s, under 2^57.
constexpr int splitshift = 21;

struct SplitMultiplier {
    __m256i high;
    __m256i low;
};

// m x s for the sum s held, sign-extended, in the low 32 bits of each 64-bit lane.
[[gnu::target("avx2")]] inline __m256i product(__m256i sums, const SplitMultiplier& m) {
    const __m256i high = _mm256_mul_epi32(sums, m.high);
    const __m256i low = _mm256_mul_epi32(sums, m.low);
    return _mm256_add_epi64(_mm256_slli_epi64(high, splitshift), low);
}

// dampsample's sum before its final shift: p + 2^40 - 1, plus 1 where the bit kept last is
// odd (so that a half goes to even), or p + 2^40 where no half can arise.
template <Rounding rounding> [[gnu::target("avx2")]] inline __m256i rounded(__m256i p) {
    constexpr long long half = 1LL << (dampshift - 1);
    if constexpr (rounding == Rounding::halfup) {
        return _mm256_add_epi64(p, _mm256_set1_epi64x(half));
    } else {
        const __m256i odd =
            _mm256_and_si256(_mm256_srli_epi64(p, dampshift), _mm256_set1_epi64x(1));
        return _mm256_add_epi64(_mm256_add_epi64(p, _mm256_set1_epi64x(half - 1)), odd);
    }
}

// Sixteen sums damped. Each 64-bit lane holds four sums, at 16-bit places 0 to 3; each place
// is multiplied in its own pass, four products a pass, and shifted straight into its place.
// The logical shifts give the same 16 bits as arithmetic ones would: 64 - 41 is more than 16.
template <Rounding rounding>
[[gnu::target("avx2")]] inline __m256i damped(__m256i sums, const SplitMultiplier& m) {
    const __m256i places02 = _mm256_srai_epi32(_mm256_slli_epi32(sums, 16), 16);
    const __m256i places13 = _mm256_srai_epi32(sums, 16);
    const __m256i p0 = rounded<rounding>(product(places02, m));
    const __m256i p1 = rounded<rounding>(product(places13, m));
    const __m256i p2 = rounded<rounding>(product(_mm256_srli_epi64(places02, 32), m));
    const __m256i p3 = rounded<rounding>(product(_mm256_srli_epi64(places13, 32), m));
    __m256i samples = _mm256_srli_epi64(p0, dampshift);
    samples = _mm256_blend_epi16(samples, _mm256_srli_epi64(p1, dampshift - 16), 0x22);
    samples = _mm256_blend_epi16(samples, _mm256_srli_epi64(p2, dampshift - 32), 0x44);
    return _mm256_blend_epi16(samples, _mm256_slli_epi64(p3, 48 - dampshift), 0x88);
}

template <Rounding rounding>
[[gnu::target("avx2")]] inline void sixteen(const std::int16_t* prev, std::int16_t* cur,
                                            std::int16_t* out, const SplitMultiplier& m) {
    __m256i samples = halfsums(prev);
    if constexpr (rounding != Rounding::none) samples = damped<rounding>(samples, m);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(cur), samples);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), samples);
}

// n of at least 16; the last sixteen may overlap the ones before, which only writes the
// same samples again (prev is only read).
template <Rounding rounding>
[[gnu::target("avx2")]] void avx2spanof(const std::int16_t* prev, std::int16_t* cur,
                                        std::int16_t* out, int n, const SplitMultiplier& m) {
    int j = 0;
    for (; j + lanes <= n; j += lanes)
        sixteen<rounding>(prev + j, cur + j, out + j, m);
    if (j < n) {
        j = n - lanes;
        sixteen<rounding>(prev + j, cur + j, out + j, m);
    }
}

[[gnu::target("avx2")]] void avx2span(const std::int16_t* prev, std::int16_t* cur,
                                      std::int16_t* out, int n, DampMultiplier m) {
    const SplitMultiplier split{_mm256_set1_epi64x(m >> splitshift),
                                _mm256_set1_epi64x(m & ((DampMultiplier{1} << splitshift) - 1))};
    if (m == undamped)
        avx2spanof<Rounding::none>(prev, cur, out, n, split);
    else if (!canmakehalves(m))
        avx2spanof<Rounding::halfup>(prev, cur, out, n, split);
    else
        avx2spanof<Rounding::halfeven>(prev, cur, out, n, split);
}

#endif

} // namespace

StringKernel fastestkernel() {
#ifdef PLECTORA_X86
    if (__builtin_cpu_supports("avx2")) return StringKernel::avx2;
#endif
    return StringKernel::scalar;
}

void steelspan([[maybe_unused]] StringKernel kernel, const std::int16_t* prev, std::int16_t* cur,
               std::int16_t* out, int n, DampMultiplier m) {
#ifdef PLECTORA_X86
    if (kernel == StringKernel::avx2 && n >= lanes) {
        avx2span(prev, cur, out, n, m);
        return;
    }
#endif
    scalarspan(prev, cur, out, n, m);
}

} // namespace plectora
