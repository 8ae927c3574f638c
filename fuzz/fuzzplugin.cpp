// Arbitrary bytes as what hosts do to the plugin: instances made and cleaned up in any
// order at any sample rate, with or without the features it needs, blocks of 0 to 8192
// frames carrying well- and ill-formed atoms (positions with any numbers, MIDI, patch
// messages) and any values on the control ports, state saved and restored with any values, in the
// three worker modes.
#include "fuzzhost.h"
#include "fuzzreader.h"
#include "lv2protocol/protocol.h"
#include "pattern/patternfile.h"
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <lv2/atom/atom.h>
#include <lv2/midi/midi.h>
#include <lv2/patch/patch.h>
#include <lv2/time/time.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace plectora;
using namespace plectora::fuzz;

// Files a pattern path may name: a pattern, a short file, a folder, a pipe that a writer
// holds open and never writes to, nothing. One set for the whole run; the pattern is written
// afresh for each input.
class Scratch {
public:
    Scratch() {
        const char* tmp = std::getenv("TMPDIR");
        folder_ = std::string(tmp ? tmp : "/tmp") + "/fuzz-plugin-XXXXXX";
        if (!::mkdtemp(folder_.data())) std::abort();
        writebytes(path(1), "short", 5);
        ::mkdir(path(2).c_str(), 0700);
        ::mkfifo(path(3).c_str(), 0600);
        writer_ = ::open(path(3).c_str(), O_RDWR);
    }
    ~Scratch() {
        ::close(writer_);
        for (int k = 0; k < 4; ++k)
            ::remove(path(k).c_str());
        ::rmdir(folder_.c_str());
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    void reset() const {
        Pattern pattern;
        defaultpattern(pattern);
        for (int k = 1; k <= 16; k += 3)
            pattern.step(k).level = 1;
        writepatternfile(path(0), pattern, {0, 120, 20, 0, 0, 1, 0});
    }
    std::string path(int k) const {
        static const char* const names[] = {"pattern.pat", "short.pat", "folder", "pipe.pat",
                                            "missing.pat"};
        return folder_ + "/" + names[k];
    }
    static void writebytes(const std::string& path, const void* data, std::size_t size) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || ::write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
        ::close(fd);
    }

private:
    std::string folder_;
    int writer_ = -1;
};

// Appends atoms to the control buffer, never past its end.
class Writer {
public:
    explicit Writer(std::uint8_t* base) : base_(base) {}
    std::size_t size() const { return size_; }
    std::size_t room() const { return FuzzHost::controlcapacity - size_; }
    template <class T> T* put(const T& value) {
        if (room() < sizeof(T)) return nullptr;
        auto* at = reinterpret_cast<T*>(base_ + size_);
        std::memcpy(at, &value, sizeof value);
        size_ += sizeof value;
        return at;
    }
    void bytes(const std::vector<std::uint8_t>& data) {
        const std::size_t n = std::min(data.size(), room());
        if (n > 0) std::memcpy(base_ + size_, data.data(), n);
        size_ += n;
    }
    void pad() {
        while (size_ % 8 != 0 && room() > 0)
            base_[size_++] = 0;
    }
    std::uint8_t* at(std::size_t offset) { return base_ + offset; }

private:
    std::uint8_t* base_;
    std::size_t size_ = 0;
};

// A number: one of these by its index, or any double that follows.
double anynumber(Reader& in) {
    static const double interesting[] = {0.0,
                                         1.0,
                                         -1.0,
                                         120.0,
                                         250.0,
                                         40.0,
                                         10.0,
                                         4.0,
                                         32.0,
                                         0.1,
                                         3.999,
                                         1.0 / 1920.0,
                                         1e300,
                                         -1e300,
                                         1e-300,
                                         std::numeric_limits<double>::infinity(),
                                         -std::numeric_limits<double>::infinity(),
                                         std::numeric_limits<double>::quiet_NaN(),
                                         std::numeric_limits<double>::denorm_min()};
    const std::uint8_t tag = in.u8();
    return tag < std::size(interesting) ? interesting[tag] : in.real();
}

class Actions {
public:
    Actions(Reader& in, const Scratch& scratch) : in_(in), scratch_(scratch) {}
    void run();

private:
    void instantiate();
    void block(FuzzHost& host);
    void event(Writer& out, std::uint32_t frames);
    void body(Writer& out);
    void number(Writer& out);
    void restoreany(FuzzHost& host);
    LV2_URID key();

    Reader& in_;
    const Scratch& scratch_;
    UridMap urids_;
    WorkTime worktime_{0};
    std::vector<std::unique_ptr<FuzzHost>> hosts_;
    Store saved_;
};

LV2_URID Actions::key() {
    static const char* const uris[] = {
        LV2_TIME__speed,      LV2_TIME__beatsPerMinute,  LV2_TIME__barBeat,   LV2_TIME__beatsPerBar,
        LV2_TIME__bar,        LV2_TIME__frame,           LV2_PATCH__property, LV2_PATCH__value,
        protocol::patternuri, protocol::patternbytesuri, protocol::seeduri};
    return urids_.map(uris[in_.pick(std::size(uris))]);
}

void Actions::instantiate() {
    static const double rates[] = {44100.0, 48000.0, 8000.0, 768000.0, 22050.0, 0.0, -44100.0, 1e9};
    const std::uint8_t tag = in_.u8();
    const double rate = tag < std::size(rates) ? rates[tag] : in_.real();
    const std::uint8_t flags = in_.u8();
    const Features features{(flags & 1) == 0, (flags & 2) == 0, (flags & 4) != 0};
    const auto mode = static_cast<WorkerMode>(in_.pick(3));
    auto host =
        std::make_unique<FuzzHost>(urids_, worktime_, *lv2_descriptor(0), rate, features, mode);
    if (host->instantiated()) hosts_.push_back(std::move(host));
}

// A number atom: Float, Double, Int, Long or Path, of its size or, now and then, not.
void Actions::number(Writer& out) {
    static const char* const types[] = {LV2_ATOM__Float, LV2_ATOM__Double, LV2_ATOM__Int,
                                        LV2_ATOM__Long, LV2_ATOM__Path};
    const int type = in_.pick(std::size(types));
    const double value = anynumber(in_);
    std::vector<std::uint8_t> bytes(8);
    if (type == 0) {
        const auto f = static_cast<float>(value);
        std::memcpy(bytes.data(), &f, sizeof f);
        bytes.resize(sizeof f);
    } else if (type == 1) {
        std::memcpy(bytes.data(), &value, sizeof value);
    } else {
        const auto whole =
            static_cast<std::int64_t>(std::isfinite(value) ? std::fmod(value, 1e18) : 0.0);
        std::memcpy(bytes.data(), &whole, sizeof whole);
        if (type == 2) bytes.resize(4);
    }
    if (in_.u8() < 26) bytes.resize(in_.pick(9));
    out.put(LV2_Atom{static_cast<std::uint32_t>(bytes.size()), urids_.map(types[type])});
    out.bytes(bytes);
    out.pad();
}

// An event's body: an object (a position or a patch message), MIDI, or any bytes.
void Actions::body(Writer& out) {
    static const char* const otypes[] = {LV2_TIME__Position, LV2_PATCH__Set, LV2_PATCH__Get};
    static const std::uint8_t statuses[] = {LV2_MIDI_MSG_NOTE_ON, LV2_MIDI_MSG_NOTE_OFF,
                                            LV2_MIDI_MSG_CONTROLLER};
    const int kind = in_.pick(5);
    if (kind == 2) {
        const auto status = static_cast<std::uint8_t>(statuses[in_.pick(3)] | in_.pick(16));
        out.bytes({status, in_.u8(), in_.u8()});
        return;
    }
    if (kind > 2) {
        out.bytes(in_.bytes(in_.pick(65)));
        return;
    }
    out.put(LV2_Atom_Object_Body{0, urids_.map(otypes[in_.pick(3)])});
    for (int n = in_.pick(7); n > 0 && out.room() > 64; --n) {
        out.put(std::array<std::uint32_t, 2>{key(), 0});
        const int value = in_.pick(3);
        if (value == 0) {
            number(out);
        } else if (value == 1) {
            out.put(LV2_Atom{4, urids_.map(LV2_ATOM__URID)});
            out.put(urids_.map(protocol::patternuri));
            out.pad();
        } else {
            // A path to one of the scratch files, or any text, with or without its NUL.
            std::vector<std::uint8_t> text;
            if (in_.flag()) {
                const std::string path = scratch_.path(in_.pick(5));
                text.assign(path.begin(), path.end());
            } else {
                text = in_.bytes(in_.pick(65));
            }
            if (in_.flag()) text.push_back(0);
            out.put(LV2_Atom{static_cast<std::uint32_t>(text.size()), urids_.map(LV2_ATOM__Path)});
            out.bytes(text);
            out.pad();
        }
    }
}

void Actions::event(Writer& out, std::uint32_t frames) {
    static const char* const types[] = {LV2_ATOM__Object, LV2_ATOM__Object, LV2_MIDI__MidiEvent,
                                        LV2_ATOM__Chunk};
    const std::int64_t time =
        in_.flag() ? in_.whole<std::uint16_t>() % (frames + 1) : in_.whole<std::int64_t>();
    const int type = in_.pick(4);
    if (out.room() < 32) return;
    const std::size_t start = out.size();
    out.put(time);
    out.put(LV2_Atom{0, urids_.map(types[type])});
    body(out);
    auto* header = reinterpret_cast<LV2_Atom*>(out.at(start + sizeof time));
    // The body's size as written, or any other (the sequence may then be cut short).
    header->size = in_.u8() < 230 ? static_cast<std::uint32_t>(out.size() - start - 16)
                                  : in_.whole<std::uint16_t>() % 1025u;
    out.pad();
}

void Actions::block(FuzzHost& host) {
    const auto frames = static_cast<std::uint32_t>(in_.whole<std::uint16_t>() % 8193u);
    // A control changed first, to any float (NaN, infinities, out of range), or unconnected.
    if (in_.u8() < 64) {
        const auto k = static_cast<std::size_t>(in_.pick(5));
        const auto bits = in_.whole<std::uint32_t>();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        host.setcontrol(k, in_.u8() < 240 ? &value : nullptr);
    }
    Writer out(host.control());
    const char* type = in_.u8() < 243 ? LV2_ATOM__Sequence : LV2_ATOM__Chunk;
    out.put(LV2_Atom_Sequence{{0, urids_.map(type)}, {0, 0}});
    for (int n = in_.pick(9); n > 0; --n)
        event(out, frames);
    const auto written = static_cast<std::uint32_t>(out.size() - sizeof(LV2_Atom));
    const std::uint32_t told =
        in_.u8() < 230 ? written : in_.whole<std::uint16_t>() % (written + 1);
    reinterpret_cast<LV2_Atom*>(host.control())->size = told;
    // The host's buffer holds the sequence as far as its size tells, and no further.
    host.run(frames, sizeof(LV2_Atom) + told);
}

// A state of any keys, types and values.
void Actions::restoreany(FuzzHost& host) {
    static const char* const types[] = {LV2_ATOM__Path, LV2_ATOM__Chunk, LV2_ATOM__Long,
                                        LV2_ATOM__Int, LV2_ATOM__String};
    Store store;
    for (int n = in_.pick(5); n > 0; --n) {
        const LV2_URID k = key();
        std::vector<std::uint8_t> value = in_.bytes(in_.whole<std::uint16_t>() % 301u);
        store[k] = {std::move(value), urids_.map(types[in_.pick(5)])};
    }
    host.restore(store, in_.flag());
}

// Bars rendered one after another are no fault, however many an input asks for: once the
// plugin's work has taken a few seconds (a long bar at 768 kHz takes about one under the
// sanitizers), the input ends. The fuzzer's time-out is left for the plugin hanging.
constexpr std::chrono::seconds workbudget{5};

void Actions::run() {
    const auto spent = [this] { return std::chrono::steady_clock::duration(worktime_); };
    for (int step = 0; step < 256 && !in_.done() && spent() < workbudget; ++step) {
        const int action = in_.pick(10);
        if (action == 0 || hosts_.empty()) {
            if (hosts_.size() < 3) instantiate();
            continue;
        }
        const auto which = static_cast<std::size_t>(in_.u8()) % hosts_.size();
        FuzzHost& host = *hosts_[which];
        switch (action) {
        case 1:
            hosts_.erase(hosts_.begin() + static_cast<std::ptrdiff_t>(which));
            break;
        case 2:
            host.save(saved_, in_.flag());
            break;
        case 3:
            host.restore(saved_, in_.flag());
            break;
        case 4:
            restoreany(host);
            break;
        case 5: {
            // The notify port with 0 to 512 bytes, as a host that reads no minimum size may
            // give, or up to all it holds.
            const std::uint8_t ports = in_.u8();
            const auto most = (ports & 8) ? 513u : 8185u;
            host.connect(ports & 1, ports & 2, in_.whole<std::uint16_t>() % most, ports & 4);
            break;
        }
        case 6:
            host.runwork();
            break;
        case 7: {
            // The pattern file edited: other bytes, as Render and go writes them.
            const std::vector<std::uint8_t> bytes = in_.bytes(128);
            Scratch::writebytes(scratch_.path(0), bytes.data(), bytes.size());
            break;
        }
        default:
            block(host);
        }
    }
}

} // namespace

// UBSan reports become crashes the fuzzer keeps.
extern "C" const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Scratch scratch;
    scratch.reset();
    Reader in(data, size);
    Actions(in, scratch).run();
    return 0;
}
