#include "lv2/resample.h"

#include <cmath>
#include <samplerate.h>
#include <stdexcept>

namespace plectora::lv2 {

std::vector<float> resample(const std::vector<float>& input, double inrate, double outrate) {
    const double ratio = outrate / inrate;
    std::vector<float> output(
        static_cast<std::size_t>(std::ceil(static_cast<double>(input.size()) * ratio)));
    SRC_DATA data{};
    data.data_in = input.data();
    data.input_frames = static_cast<long>(input.size());
    data.data_out = output.data();
    data.output_frames = static_cast<long>(output.size());
    data.src_ratio = ratio;
    if (const int error = src_simple(&data, SRC_SINC_MEDIUM_QUALITY, 1))
        throw std::runtime_error(src_strerror(error));
    output.resize(static_cast<std::size_t>(data.output_frames_gen));
    return output;
}

} // namespace plectora::lv2
