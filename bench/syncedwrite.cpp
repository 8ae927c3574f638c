// The peer of plectora-render that writes and syncs as it does, and renders nothing: BYTES
// zero bytes into a new file beside TARGET, the file synced, renamed over TARGET, and the
// folder synced; the same system calls, two syncs among them, as the render's sample file.
// Usage: plectora-bench-syncedwrite BYTES TARGET
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

int fail(const char* what) {
    std::fprintf(stderr, "plectora-bench-syncedwrite: %s: %s\n", what, std::strerror(errno));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: plectora-bench-syncedwrite BYTES TARGET\n");
        return 2;
    }
    const auto bytes = static_cast<std::size_t>(std::strtoull(argv[1], nullptr, 10));
    const std::string target = argv[2];
    const std::size_t cut = target.rfind('/');
    const std::string folder = cut == std::string::npos ? "."
                               : cut == 0               ? "/"
                                                        : target.substr(0, cut);
    const std::string temporary = target + ".peer";

    // Written at once, as the render writes its samples.
    const std::vector<char> zeros(bytes, 0);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("open");
    for (std::size_t done = 0; done < bytes;) {
        const ssize_t n = ::write(fd, zeros.data() + done, bytes - done);
        if (n <= 0) return fail("write");
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) return fail("sync");
    if (::rename(temporary.c_str(), target.c_str()) != 0) return fail("rename");
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0 || ::close(dir) != 0) return fail("folder sync");
    return 0;
}
