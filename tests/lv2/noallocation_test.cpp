// The plugin's real-time calls (run() and the worker's responses) neither allocate, free,
// open files nor take a lock: this executable counts every such call made inside them.
#include "lv2/lv2host.h"
#include "lv2/plugincases.h"
#include <cmath>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <pthread.h>

extern "C" {
// The allocator wrappers call glibc's own entry points rather than looking the real functions up
// with dlsym, which may itself allocate and would then re-enter the wrapper.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);
}

namespace {

// True just while the host is inside a real-time call, so what the host and the test allocate
// between those calls is not counted.
bool inaudio = false;
int forbiddencalls = 0;

void count() {
    if (inaudio) ++forbiddencalls;
}

// Finds the definition after this executable's in lookup order, the one the wrapper hides. Callers
// keep it in a static, so the lookup runs once.
template <class Function> Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {
// The executable's definitions come first in symbol lookup, so a plugin loaded later reaches them
// as well. C++ new and delete are counted through malloc and free.
void* malloc(std::size_t size) {
    count();
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
    count();
    return __libc_calloc(n, size);
}
void* realloc(void* pointer, std::size_t size) {
    count();
    return __libc_realloc(pointer, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    count();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    count();
    *out = __libc_memalign(alignment, size);
    return *out ? 0 : ENOMEM;
}
void free(void* pointer) {
    count();
    __libc_free(pointer);
}
FILE* fopen(const char* path, const char* mode) {
    static const auto real = next<FILE* (*)(const char*, const char*)>("fopen");
    count();
    return real(path, mode);
}
int open(const char* path, int flags, ...) {
    static const auto real = next<int (*)(const char*, int, ...)>("open");
    count();
    return real(path, flags, 0666);
}
int open64(const char* path, int flags, ...) {
    static const auto real = next<int (*)(const char*, int, ...)>("open64");
    count();
    return real(path, flags, 0666);
}
int pthread_mutex_lock(pthread_mutex_t* mutex) {
    static const auto real = next<int (*)(pthread_mutex_t*)>("pthread_mutex_lock");
    count();
    return real(mutex);
}
}

namespace plectora::testsupport {
namespace {

void audiothread(bool inside) {
    inaudio = inside;
}

TEST(RealTimeCalls, NeverAllocateOpenOrLock) {
    testsupport::ScratchFolder folder;
    const std::string path = writecase(folder, patterncases[1]);
    const std::string other = writecase(folder, patterncases[0], "other.ptn");
    Lv2Host host(44100.0, WorkerMode::deferred);
    host.keepoutput = false;
    host.audiothread = audiothread;

    // The counter sees what it should.
    inaudio = true;
    std::free(std::malloc(16));
    inaudio = false;
    ASSERT_EQ(forbiddencalls, 2);
    forbiddencalls = 0;

    host.setpattern(path);
    host.position({0.0f, 120.0f, 0, 0.0f, 4.0f});
    host.runfor(4096, 256);
    host.position({1.0f, 120.0f, 0, 0.0f, 4.0f}, 17);
    host.runfor(100000, 256);
    std::filesystem::rename(other, path); // a new render, swapped in at a bar line
    host.runfor(100000, 256);
    // A chord while rolling: the bars in every key, the riff moved at a step, its notes out.
    for (const std::uint8_t key : {57, 60, 64})
        host.midi(0x90, key, 90, 7);
    host.runfor(200000, 256);
    host.position({1.0f, 96.5f, 2, 1.0f, 3.0f}, 100); // tempo, meter and place at once
    host.runfor(200000, 512);
    host.patchget(3);
    host.position({0.0f, {}, {}, {}, {}}, 9);
    host.runfor(10000, 128);
    host.midi(0x90, 60, 100, 1);
    host.runfor(100000, 1024);
    host.midi(0xB0, 123, 0, 2);
    host.setpattern(other, 5);
    host.runfor(10000, 64);
    EXPECT_EQ(forbiddencalls, 0);
    EXPECT_FALSE(host.midiout().empty()); // the MIDI output was written
}

// The bracket a benchmark times holds nothing of the host's own: the output block is already
// prepared (filled with the host's NaNs) when it opens.
Lv2Host* bracketed = nullptr;
int unprepared = 0;
void checkprepared(bool inside) {
    if (inside && !std::isnan(bracketed->outputblock()[0])) ++unprepared;
}

TEST(RealTimeCalls, AreBracketedWithoutTheHostsOwnWork) {
    testsupport::ScratchFolder folder;
    const std::string path = writecase(folder, patterncases[1]);
    Lv2Host host(44100.0, WorkerMode::deferred);
    bracketed = &host;
    host.audiothread = checkprepared;
    host.setpattern(path);
    host.position({1.0f, 120.0f, 0, 0.0f, 4.0f});
    host.runfor(2 * 88200, 256);
    ASSERT_NE(host.output()[88200], 0.0f); // the plugin played over the NaNs
    EXPECT_EQ(unprepared, 0);
}

} // namespace
} // namespace plectora::testsupport
