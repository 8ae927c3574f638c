/*
 * Reads a burst from a file, accepting it only at its exact size.
 */
#include "tools/excitationfile.h"

#include "fileio/fileerror.h"
#include "fileio/readfile.h"
#include <cstdint>
#include <stdexcept>

namespace plectora {

SampleBuffer readexcitationfile(const std::string& path) {
    // The extra byte lets the checks below tell a longer file from one of exactly 1200 bytes.
    const std::vector<std::uint8_t> bytes = readfile(path, excitationfilesize + 1);
    if (bytes.size() < excitationfilesize) throw FileError::readbeyondend();
    if (bytes.size() > excitationfilesize)
        throw std::runtime_error("Excitation file longer than 1200 bytes");
    SampleBuffer burst{};
    // Low byte first: 0x34 0x12 gives 0x1234, 0xFF 0xFF gives -1.
    for (std::size_t i = 0; i < burst.size(); ++i)
        burst[i] = static_cast<std::int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return burst;
}

} // namespace plectora
