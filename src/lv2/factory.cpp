// plectora-factory: writes the factory patterns at build time, as pattern files into a folder
// and as the plugin's presets into a Turtle file of its bundle.
#include "lv2/presetsturtle.h"
#include "pattern/factoryriffs.h"
#include <exception>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    using namespace plectora;
    if (argc != 3) {
        std::cerr << "usage: plectora-factory PATTERN_FOLDER PRESETS_FILE\n";
        return 2;
    }
    try {
        for (const FactoryRiff& riff : factoryriffs())
            writepatternfile(std::string(argv[1]) + "/" + std::string(riff.id) + ".pat",
                             factorypattern(riff), factorysettings(riff));
        std::ofstream presets(argv[2], std::ios::trunc);
        presets << lv2::presetsturtle(factoryriffs());
        presets.close();
        if (!presets) throw std::runtime_error(std::string(argv[2]) + ": not written");
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "plectora-factory: " << e.what() << '\n';
        return 1;
    }
}
