// plectora-lv2-ports: the plugin's port table, one port a line (index, symbol, direction,
// type, minimum buffer size or 0), for scripts/lv2-turtle.sh to compare with the Turtle.
#include "lv2protocol/ports.h"

#include <cstdio>

int main() {
    for (const plectora::protocol::PortLayout& port : plectora::protocol::ports)
        std::printf("%u %s %s %s %u\n", plectora::protocol::index(port.index), port.symbol,
                    port.direction, port.type, port.minimumsize);
}
