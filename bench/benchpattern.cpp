// Writes the benchmarked decay bar as a pattern file: plectora-bench-pattern FILE
#include "decaybar.h"
#include "fileio/fileerror.h"
#include "pattern/patternfile.h"
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: plectora-bench-pattern FILE\n");
        return 2;
    }
    plectora::StoredSettings settings;
    // These are the constants that decayboundaries() takes its step times from, so the file
    // describes the same bar timing that the in-memory benchmarks render.
    settings.tempo = plectora::bench::decaytempo;
    settings.shuffle = plectora::bench::decayshuffle;
    settings.outputtype = 1;
    // A file that can't be written ends with status 1, a wrong argument count with 2.
    try {
        plectora::writepatternfile(argv[1], plectora::bench::decaypattern(), settings);
    } catch (const plectora::FileError& error) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.what());
        return 1;
    }
    return 0;
}
