// Arbitrary bytes as a pattern file, loaded and rendered as plectora-render does.
#include "fileio/fileerror.h"
#include "synth/excitation.h"
#include "synth/loadedbar.h"
#include "synth/random.h"
#include "synth/steptiming.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

using namespace plectora;

// The input goes through a real file so that the short-file paths of the reader are
// exercised too.
class ScratchFile {
public:
    ScratchFile() {
        const char* folder = std::getenv("TMPDIR");
        path_ = std::string(folder ? folder : "/tmp") + "/fuzz-pattern-XXXXXX";
        fd_ = ::mkstemp(path_.data());
        if (fd_ < 0) std::abort();
    }
    ~ScratchFile() {
        ::close(fd_);
        ::unlink(path_.c_str());
    }
    const std::string& hold(const std::uint8_t* data, std::size_t size) {
        if (::ftruncate(fd_, 0) != 0 || ::pwrite(fd_, data, size, 0) != static_cast<ssize_t>(size))
            std::abort();
        return path_;
    }

private:
    std::string path_;
    int fd_;
};

class Discard : public SampleSink {
public:
    void write(const std::int16_t*, std::size_t) override {}
};

} // namespace

// UBSan reports become crashes the fuzzer keeps.
extern "C" const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ScratchFile scratch;
    static const SampleBuffer burst = [] {
        Random random(1);
        return drawexcitation(random);
    }();
    Pattern pattern;
    StoredSettings stored;
    try {
        stored = readpatternfile(scratch.hold(data, size), pattern);
    } catch (const FileError&) {
        return 0;
    }
    const LoadedBar bar = loadbar(pattern, stored);
    Discard sink;
    const std::size_t written = renderloaded(bar, burst, sink);
    if (written != rendersamplecount(
                       steptimes(bar.settings.tempo, bar.settings.shuffle, bar.settings.loopmode),
                       bar.pattern))
        std::abort();
    return 0;
}
