/*
 * Picks a libsndfile format from a file name, and writes samples as a sound file through callbacks
 * on an AtomicFile. The constructor opens the encoder, write feeds it, and commit closes it before
 * committing the file; without commit, the destructor just closes the encoder.
 */
#include "tools/soundfile.h"

#include "fileio/fileerror.h"
#include "synth/samplefile.h"
#include <algorithm>
#include <cctype>
#include <sndfile.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace plectora {

std::optional<int> soundfileformat(const std::string& path) {
    // Looks for whichever comes last, dot or slash: dir/take.WAV gives wav, while a.wav/take has
    // no extension.
    const auto dot = path.find_last_of("./");
    if (dot == std::string::npos || path[dot] != '.') return std::nullopt;
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "wav") return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    if (extension == "flac") return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    if (extension == "aiff") return SF_FORMAT_AIFF | SF_FORMAT_PCM_16;
    return std::nullopt;
}

namespace {

// user is the this pointer given to sf_open_virtual. The callbacks are plain C function pointers
// and capture nothing, so this is their way to the object.
SoundFile& owner(void* user) {
    return *static_cast<SoundFile*>(user);
}

} // namespace

// libsndfile seeks back to finish its headers, so positions come from the descriptor that
// AtomicFile writes through unbuffered; the data itself goes through AtomicFile::write.
SF_VIRTUAL_IO SoundFile::virtualio() {
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* user) -> sf_count_t {
        struct stat st {};
        return fstat(owner(user).file_.descriptor(), &st) == 0 ? st.st_size : -1;
    };
    io.seek = [](sf_count_t offset, int whence, void* user) -> sf_count_t {
        return lseek(owner(user).file_.descriptor(), offset, whence);
    };
    io.read = [](void* ptr, sf_count_t count, void* user) -> sf_count_t {
        return ::read(owner(user).file_.descriptor(), ptr, static_cast<std::size_t>(count));
    };
    io.write = [](const void* ptr, sf_count_t count, void* user) -> sf_count_t {
        SoundFile& self = owner(user);
        if (self.writefailure_) return 0; // the first failure is the one to report
        // An exception must not pass through libsndfile's C code. It is kept for fail to rethrow,
        // and the count of 0 tells libsndfile that the write failed.
        try {
            self.file_.write(ptr, static_cast<std::size_t>(count));
            return count;
        } catch (...) {
            self.writefailure_ = std::current_exception();
            return 0;
        }
    };
    io.tell = [](void* user) -> sf_count_t {
        return lseek(owner(user).file_.descriptor(), 0, SEEK_CUR);
    };
    return io;
}

SoundFile::SoundFile(const std::string& path, int format) : file_(path) {
    SF_INFO info{};
    info.samplerate = samplerate;
    info.channels = 1;
    info.format = format;
    SF_VIRTUAL_IO io = virtualio();
    // The callbacks can run during this call, before the constructor is done; file_ and
    // writefailure_ are already built by then.
    sndfile_ = sf_open_virtual(&io, SFM_WRITE, &info, this);
    if (!sndfile_) fail(sf_error(nullptr));
}

SoundFile::~SoundFile() {
    if (sndfile_) sf_close(sndfile_);
}

void SoundFile::write(const std::int16_t* samples, std::size_t count) {
    const auto n = static_cast<sf_count_t>(count);
    if (sf_write_short(sndfile_, samples, n) != n) fail(sf_error(sndfile_));
}

void SoundFile::commit() {
    // Closing can still write data and finish the header, so it comes before file_.commit. The
    // handle is cleared before fail can throw, or the destructor would close it twice.
    const int error = sf_close(sndfile_);
    sndfile_ = nullptr;
    if (error != SF_ERR_NO_ERROR || writefailure_) fail(error);
    file_.commit();
}

// A failure of the file itself wins over libsndfile's report of it.
void SoundFile::fail(int error) {
    if (writefailure_) std::rethrow_exception(writefailure_);
    throw std::runtime_error(sf_error_number(error));
}

} // namespace plectora
