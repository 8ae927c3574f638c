#include "app/programflow.h"
#include "pattern/numberread.h"

namespace plectora {

namespace {

std::string parameter(const std::vector<std::string>& args, std::size_t position) {
    return position <= args.size() ? args[position - 1] : std::string();
}

} // namespace

bool getparams(const std::vector<std::string>& args, HostValues& host) {
    if (args.size() < 3) return false;
    const NumberRead version = readnumber(args[0]);
    const NumberRead second = readnumber(args[1]);
    if (!version.ok || !second.ok) return false;
    host.hostversion = version.value;
    host.second = second.value;
    host.samplefile = args[2];
    host.patternfile = parameter(args, 4);
    // Only a host of version 2 or more passes its tempo; a bad one reads as what its digits give.
    host.hosttempo = host.hostversion >= 2 ? readnumberlenient(parameter(args, 5)) : 0;
    return true;
}

} // namespace plectora
