// plectora-render: renders a pattern file without the program's window.
#include "tools/options.h"
#include "tools/renderfile.h"
#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    using namespace plectora;
    // Messages go to standard error, since standard output may be carrying the rendered bytes.
    const auto report = [](const std::string& message) {
        std::cerr << rendertoolname << ": " << message << '\n';
    };
    try {
        const RenderOptions options = parseoptions({argv + 1, argv + argc});
        // Tested before any file is touched: parseoptions returns early for these, with the file
        // names still empty.
        if (options.help) {
            std::cout << renderusage();
            return 0;
        }
        if (options.version) {
            std::cout << renderversion();
            return 0;
        }
        renderfile(options, report);
        return 0;
    } catch (const std::exception& e) {
        // Bad arguments and failed files both end here.
        report(e.what());
        return 1;
    }
}
