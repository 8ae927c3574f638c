// Times the writing of Render and go's two files, the decay bar's sample file (about 2.8 MB)
// and the pattern file, as the program writes them: plectora-bench-write FOLDER RUNS
// Prints the median and the quartiles of the runs in milliseconds.
#include "decaybar.h"
#include "fileio/fileerror.h"
#include "pattern/patternfile.h"
#include "synth/renderbar.h"
#include "synth/samplefile.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace plectora;
    if (argc != 3) {
        std::fprintf(stderr, "usage: plectora-bench-write FOLDER RUNS\n");
        return 2;
    }
    const std::string folder = argv[1];
    const int runs = std::max(1, std::atoi(argv[2]));
    const Pattern pattern = bench::decaypattern();
    const std::size_t samples = rendersamplecount(bench::decayboundaries(), pattern);
    const std::vector<std::int16_t> bar(samples, 1234);
    StoredSettings settings;
    settings.tempo = bench::decaytempo;
    settings.outputtype = 1;

    std::vector<double> times;
    try {
        for (int i = 0; i < runs; ++i) {
            const auto start = std::chrono::steady_clock::now();
            RawSampleFile sample(folder + "/sample.raw");
            sample.write(bar.data(), bar.size());
            sample.commit();
            writepatternfile(folder + "/pattern.pat", pattern, settings);
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            times.push_back(took.count());
        }
    } catch (const FileError& error) {
        std::fprintf(stderr, "%s: %s\n", folder.c_str(), error.what());
        return 1;
    }
    std::sort(times.begin(), times.end());
    const auto at = [&](double q) { return times[static_cast<std::size_t>(q * (runs - 1))]; };
    std::printf("%zu bytes + %zu bytes, %d runs: median %.3f ms (quartiles %.3f, %.3f)\n",
                2 * samples, patternfilesize, runs, at(0.5), at(0.25), at(0.75));
    return 0;
}
