/*
 * Opens libsndfile at run time and looks up the four functions the encoder calls, so that a
 * missing library or function becomes an exception instead of a program that cannot start.
 */
#include "encoding/sndfilelibrary.h"

#include <dlfcn.h>
#include <stdexcept>
#include <string>

namespace plectora {

namespace {

constexpr const char* libraryname = "libsndfile.so.1";

[[noreturn]] void cannotload() {
    const char* why = ::dlerror();
    // The string copies the loader's text before a later dl call can replace it.
    throw std::runtime_error(std::string("cannot load ") + libraryname + ": " +
                             (why ? why : "unknown error"));
}

template <class Function> void bind(void* handle, const char* name, Function& function) {
    void* symbol = ::dlsym(handle, name);
    if (!symbol) cannotload();
    function = reinterpret_cast<Function>(symbol);
}

} // namespace

SndfileLibrary::SndfileLibrary() : handle_(::dlopen(libraryname, RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_) cannotload();
    // No destructor runs for a constructor that throws, so a failed lookup must close the handle
    // here.
    try {
        bind(handle_, "sf_open_virtual", open_virtual);
        bind(handle_, "sf_write_short", write_short);
        bind(handle_, "sf_close", close);
        bind(handle_, "sf_strerror", strerror);
    } catch (...) {
        ::dlclose(handle_);
        throw;
    }
}

SndfileLibrary::~SndfileLibrary() {
    ::dlclose(handle_);
}

} // namespace plectora
