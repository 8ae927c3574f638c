#pragma once
// The steel string's span: the one part of the render whose samples do not wait for each
// other, as each is made of two samples a period back. It is computed a sample at a time or,
// on a processor with AVX2, sixteen at a time; the arithmetic is exact either way, so every
// kernel writes the same bytes.
#include "synth/damping.h"
#include <cstdint>

namespace plectora {

enum class StringKernel { scalar, avx2 };

// AVX2 where this processor has it, else the scalar kernel.
StringKernel fastestkernel();

// cur[j] = out[j] = dampsample(sar1(prev[j]) + sar1(prev[j - 1]), m) for j = 0 to n - 1.
// prev[-1] must exist, and prev overlaps neither cur nor out. An AVX2 request on a build
// for another processor computes a sample at a time.
void steelspan(StringKernel kernel, const std::int16_t* prev, std::int16_t* cur, std::int16_t* out,
               int n, DampMultiplier m);

} // namespace plectora
