// A pipe put in place of a pattern file between the look at its name and the open: this
// executable is linked with -Wl,--wrap=open, so that the file layer's open comes here, where
// the pipe is moved over the file first.
#include "fileio/readfile.h"

#include <cstdarg>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "support/testsupport.h"

namespace {

std::string swapfrom; // moved over swapto at the next open of swapto, then forgotten
std::string swapto;

} // namespace

extern "C" int __real_open(const char* path, int flags, ...);

extern "C" int __wrap_open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const auto mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
    if (!swapto.empty() && swapto == path) {
        std::rename(swapfrom.c_str(), swapto.c_str());
        swapto.clear();
    }
    return __real_open(path, flags, mode);
}

namespace plectora {
namespace {

TEST(SwappedPipe, IsNotRead) {
    testsupport::ScratchFolder folder;
    const std::string pattern = folder.path("riff.pat");
    const std::string pipe = folder.path("pipe");
    testsupport::writetext(pattern, std::string(128, 'p'));
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // A writer that is there and never writes.
    const int writer = ::open(pipe.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    const std::string result = testsupport::inchildwithin(10, [&] {
        swapfrom = pipe;
        swapto = pattern;
        return testsupport::failureof([&] { readfile(pattern, 128); });
    });
    ::close(writer);
    EXPECT_EQ(result, "File access denied");
}

} // namespace
} // namespace plectora
