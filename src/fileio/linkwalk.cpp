#include "fileio/linkwalk.h"

#include <algorithm>
#include <cerrno>
#include <deque>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "fileio/fileerror.h"

namespace plectora {

namespace {

// As many links as the kernel itself follows before it reports a loop.
constexpr int maxlinks = 40;

// An O_PATH descriptor of a folder on the way, closed when the walk moves on.
class Step {
public:
    explicit Step(int fd) : fd_(fd) {}
    ~Step() {
        if (fd_ >= 0) ::close(fd_);
    }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;
    void moveto(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    int fd() const { return fd_; }

private:
    int fd_;
};

int openpath(int at, const char* name) {
    return ::openat(at, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
}

// The kernel's may_follow_link: a link in a sticky folder that anyone may write is followed
// only by its owner, or when it belongs to the folder's owner.
bool mayfollow(int folder, const struct stat& link) {
    struct stat st {};
    if (::fstat(folder, &st) != 0) return true; // opening the path reports the cause
    const bool shared = (st.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return !shared || link.st_uid == ::geteuid() || link.st_uid == st.st_uid;
}

std::string linktarget(int folder, const std::string& name, const struct stat& link) {
    // One byte more than the link's size, to see that the whole target was read.
    std::string target(static_cast<std::size_t>(link.st_size > 0 ? link.st_size + 1 : 4096), '\0');
    for (;;) {
        const ssize_t n = ::readlinkat(folder, name.c_str(), target.data(), target.size());
        if (n < 0) return {};
        if (static_cast<std::size_t>(n) < target.size()) {
            target.resize(static_cast<std::size_t>(n));
            return target;
        }
        target.resize(2 * target.size()); // /proc's links tell no size
    }
}

// The names of path, front first; an empty front name for a path from the root.
void pushnames(std::deque<std::string>& names, const std::string& path) {
    std::deque<std::string> split;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, end - start);
        if (!name.empty() && name != ".") split.push_back(name);
        start = end + 1;
    }
    if (!path.empty() && path.front() == '/') split.push_front("");
    names.insert(names.begin(), split.begin(), split.end());
}

std::string joined(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    std::string path = folder;
    if (path.back() != '/') path.push_back('/');
    path.append(name);
    return path;
}

} // namespace

std::string followlinks(const std::string& path) {
    std::deque<std::string> names;
    pushnames(names, path);
    std::string walked;
    Step folder(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    int links = 0;
    while (!names.empty()) {
        const std::string name = std::move(names.front());
        names.pop_front();
        if (name.empty()) { // the root
            folder.moveto(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
            walked.assign(1, '/');
            continue;
        }
        const int fd = folder.fd() < 0 ? -1 : openpath(folder.fd(), name.c_str());
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0) {
            if (fd >= 0) ::close(fd);
            names.push_front(name); // not there: the rest stays as named
            break;
        }
        if (!S_ISLNK(st.st_mode)) {
            walked = joined(walked, name);
            folder.moveto(fd);
            continue;
        }
        const Step link(fd);
        if (!mayfollow(folder.fd(), st)) throw FileError(EACCES, path);
        if (++links > maxlinks) throw FileError(ELOOP, path);
        const std::string target = linktarget(folder.fd(), name, st);
        if (target.empty()) throw FileError(errno, path);
        pushnames(names, target);
    }
    for (const std::string& name : names)
        walked = joined(walked, name);
    return walked.empty() && !path.empty() ? "." : walked;
}

} // namespace plectora
