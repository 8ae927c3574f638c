// plectora-lv2-ports: the plugin's port table, one port a line (index, symbol, direction,
// type, minimum buffer size or 0); with "plugin", the plugin's URI. For scripts/lv2-turtle.sh,
// to compare with what a host reads from the Turtle.
#include "lv2protocol/ports.h"
#include "lv2protocol/protocol.h"

#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
    using namespace plectora::protocol;
    if (argc > 1 && std::string_view(argv[1]) == "plugin") {
        std::printf("%s\n", pluginuri);
        return 0;
    }
    for (const PortLayout& port : ports)
        std::printf("%u %s %s %s %u\n", index(port.index), port.symbol, port.direction, port.type,
                    port.minimumsize);
}
