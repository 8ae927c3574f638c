// An independent measurement of the plugin's run(), sharing no code with the tests' host: lilv
// loads the build's bundle alone, the transport rolls at 120 bpm with a pattern file set, and
// whole seconds of audio are timed with nothing around run() but resetting the two atom
// buffers (the worker's jobs wait until the second is over). Each block size is measured in
// turn, round after round; the median of the rounds is printed, in microseconds of run() per
// second of audio.
// Usage: plectora-bench-lv2-lilv PATTERN [ROUNDS]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <lilv/lilv.h>
#include <lv2/atom/forge.h>
#include <lv2/patch/patch.h>
#include <lv2/time/time.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// The second below is this rate as a frame count, so the two must change together: the plugin is
// instantiated at the rate, while the loops run until that many frames are done.
constexpr double rate = 44100.0;
constexpr std::uint32_t second = 44100;
constexpr std::size_t atombytes = 8192;

// The two features and the connected ports hold raw pointers into this object, so it must stay at
// one address and outlive the plugin instance; copying or moving it would leave the handles
// pointing at the old one.
struct Host {
    std::vector<std::string> uris;
    // An id is the URI's position plus one: the first URI gets 1, the second 2, and 0 is left free
    // because LV2 reserves it for no URID. Nothing is ever removed from the list, so an id stays
    // valid once handed out.
    LV2_URID_Map map{this, [](LV2_URID_Map_Handle handle, const char* uri) -> LV2_URID {
                         auto& known = static_cast<Host*>(handle)->uris;
                         const auto found = std::find(known.begin(), known.end(), uri);
                         if (found != known.end())
                             return static_cast<LV2_URID>(found - known.begin() + 1);
                         known.emplace_back(uri);
                         return static_cast<LV2_URID>(known.size());
                     }};
    std::vector<std::vector<std::uint8_t>> jobs;
    std::vector<std::vector<std::uint8_t>> responses;
    // Called by the plugin from inside run(). The data is copied because it need only last for the
    // call; that copy falls within the timed part, the job itself does not.
    LV2_Worker_Schedule schedule{
        this, [](LV2_Worker_Schedule_Handle handle, std::uint32_t size, const void* data) {
            const auto* bytes = static_cast<const std::uint8_t*>(data);
            static_cast<Host*>(handle)->jobs.emplace_back(bytes, bytes + size);
            return LV2_WORKER_SUCCESS;
        }};
    // Atoms must start on a 64-bit boundary, hence the alignment of both buffers.
    alignas(8) std::uint8_t control[atombytes]{};
    alignas(8) std::uint8_t notify[atombytes]{};
    // Must hold the largest block passed to run(), which is 4096 frames in main.
    std::vector<float> out = std::vector<float>(8192);
    LilvInstance* instance = nullptr;
    const LV2_Worker_Interface* worker = nullptr;

    LV2_URID urid(const char* uri) { return map.map(map.handle, uri); }

    void resetbuffers() {
        // A sequence whose size covers just its body header holds no events. The atom's type is
        // not touched here, so it stays as start() wrote it.
        auto* sequence = reinterpret_cast<LV2_Atom_Sequence*>(control);
        sequence->atom.size = sizeof(LV2_Atom_Sequence_Body);
        // Before run() the size tells the plugin how much room it has, 8192 - 8 = 8184 bytes; the
        // plugin then overwrites it with what it wrote, so it has to be restored before each
        // block.
        auto* capacity = reinterpret_cast<LV2_Atom*>(notify);
        capacity->size = atombytes - sizeof(LV2_Atom);
    }

    // The worker, between timed seconds: every job, then every response.
    void dowork() {
        // Responses are only queued here, so that they are delivered after the last job and never
        // from within work().
        const auto respond = [](LV2_Worker_Respond_Handle handle, std::uint32_t size,
                                const void* data) {
            const auto* bytes = static_cast<const std::uint8_t*>(data);
            static_cast<Host*>(handle)->responses.emplace_back(bytes, bytes + size);
            return LV2_WORKER_SUCCESS;
        };
        LV2_Handle plugin = lilv_instance_get_handle(instance);
        // Taking the list out first keeps the loop valid if a call adds to it; anything added
        // meanwhile waits for the next dowork().
        for (const auto& job : std::exchange(jobs, {}))
            worker->work(plugin, respond, this, static_cast<std::uint32_t>(job.size()), job.data());
        for (const auto& response : std::exchange(responses, {}))
            worker->work_response(plugin, static_cast<std::uint32_t>(response.size()),
                                  response.data());
    }

    // The pattern file set and the transport rolling at 120 bpm from bar 1, in one block.
    void start(const char* pattern) {
        LV2_Atom_Forge forge;
        lv2_atom_forge_init(&forge, &map);
        lv2_atom_forge_set_buffer(&forge, control, sizeof control);
        LV2_Atom_Forge_Frame sequence, object;
        lv2_atom_forge_sequence_head(&forge, &sequence, 0);
        // Both events carry frame 0, so the plugin meets the pattern before the transport position
        // in the same block.
        lv2_atom_forge_frame_time(&forge, 0);
        lv2_atom_forge_object(&forge, &object, 0, urid(LV2_PATCH__Set));
        lv2_atom_forge_key(&forge, urid(LV2_PATCH__property));
        lv2_atom_forge_urid(&forge, urid("urn:plectora:lv2#pattern"));
        lv2_atom_forge_key(&forge, urid(LV2_PATCH__value));
        lv2_atom_forge_path(&forge, pattern, static_cast<std::uint32_t>(std::strlen(pattern) + 1));
        lv2_atom_forge_pop(&forge, &object);
        lv2_atom_forge_frame_time(&forge, 0);
        lv2_atom_forge_object(&forge, &object, 0, urid(LV2_TIME__Position));
        lv2_atom_forge_key(&forge, urid(LV2_TIME__speed));
        lv2_atom_forge_float(&forge, 1.0f);
        lv2_atom_forge_key(&forge, urid(LV2_TIME__beatsPerMinute));
        lv2_atom_forge_float(&forge, 120.0f);
        lv2_atom_forge_key(&forge, urid(LV2_TIME__bar));
        // Bars count from 0 in this property, so 0 is the first bar.
        lv2_atom_forge_long(&forge, 0);
        lv2_atom_forge_key(&forge, urid(LV2_TIME__barBeat));
        lv2_atom_forge_float(&forge, 0.0f);
        lv2_atom_forge_key(&forge, urid(LV2_TIME__beatsPerBar));
        lv2_atom_forge_float(&forge, 4.0f);
        lv2_atom_forge_pop(&forge, &object);
        lv2_atom_forge_pop(&forge, &sequence);
        // Just the output buffer is prepared: resetbuffers() would also empty the sequence forged
        // above. No later block carries a position, so the plugin has to keep the transport
        // rolling from this one.
        reinterpret_cast<LV2_Atom*>(notify)->size = atombytes - sizeof(LV2_Atom);
        lilv_instance_run(instance, 256);
        dowork();
    }

    // Whether a second of audio, untimed, holds any sound: what is timed plays the pattern.
    bool sounds() {
        float peak = 0.0f;
        // Whole blocks only: 173 of them make 44288 frames, a little over a second, which does not
        // matter as nothing is timed.
        for (std::uint32_t done = 0; done < second; done += 256) {
            resetbuffers();
            lilv_instance_run(instance, 256);
            for (std::size_t i = 0; i < 256; ++i)
                peak = std::max(peak, std::abs(out[i]));
        }
        dowork();
        return peak > 0.0f;
    }

    // Microseconds of run() for a second of audio in blocks of frames.
    double timedsecond(std::uint32_t frames) {
        const auto begun = std::chrono::steady_clock::now();
        for (std::uint32_t done = 0; done < second; done += frames) {
            resetbuffers();
            // The last block is cut so that every size renders exactly 44100 frames: at 4096, ten
            // full blocks give 40960 and the eleventh takes 3140.
            lilv_instance_run(instance, std::min(frames, second - done));
        }
        // Read before dowork(), which keeps the worker's rendering out of the result.
        const auto ended = std::chrono::steady_clock::now();
        dowork();
        return std::chrono::duration<double, std::micro>(ended - begun).count();
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: plectora-bench-lv2-lilv PATTERN [ROUNDS]\n");
        return 2;
    }
    // Text that is no number gives 0 and is raised to 1, so the median below always has a value to
    // pick.
    const int rounds = argc == 3 ? std::max(1, std::atoi(argv[2])) : 21;
    Host host;
    LilvWorld* world = lilv_world_new();
    // lilv expects a bundle URI to end in a slash.
    LilvNode* bundle = lilv_new_file_uri(world, nullptr, PLECTORA_LV2_BUNDLE "/");
    lilv_world_load_bundle(world, bundle);
    lilv_node_free(bundle);
    LilvNode* uri = lilv_new_uri(world, "urn:plectora:lv2");
    const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uri);
    lilv_node_free(uri);
    char* library =
        plugin ? lilv_file_uri_parse(lilv_node_as_uri(lilv_plugin_get_library_uri(plugin)), nullptr)
               : nullptr;
    // Compares the path of the binary itself, so that a plugin with the same URI from another
    // place cannot be measured by mistake. Without a plugin the library is null and the test fails
    // too.
    const bool ours = library && std::string(library) == PLECTORA_LV2_BUNDLE "/plectora.so";
    lilv_free(library);
    if (!ours) {
        std::fprintf(stderr, "plectora-bench-lv2-lilv: no plugin in %s\n", PLECTORA_LV2_BUNDLE);
        return 1;
    }
    const LV2_Feature mapfeature{LV2_URID__map, &host.map};
    const LV2_Feature schedulefeature{LV2_WORKER__schedule, &host.schedule};
    const LV2_Feature* features[] = {&mapfeature, &schedulefeature, nullptr};
    host.instance = lilv_plugin_instantiate(plugin, rate, features);
    if (!host.instance) {
        std::fprintf(stderr, "plectora-bench-lv2-lilv: the plugin did not instantiate\n");
        return 1;
    }
    // Needed before start(), whose dowork() already calls through it.
    host.worker = static_cast<const LV2_Worker_Interface*>(
        lilv_instance_get_extension_data(host.instance, LV2_WORKER__interface));
    // The ports keep these addresses for every later run(), so the output vector must not be
    // resized from here on.
    lilv_instance_connect_port(host.instance, 0, host.control);
    lilv_instance_connect_port(host.instance, 1, host.notify);
    lilv_instance_connect_port(host.instance, 2, host.out.data());
    lilv_instance_activate(host.instance);
    host.start(argv[1]);
    if (!host.sounds()) {
        std::fprintf(stderr, "plectora-bench-lv2-lilv: the plugin plays nothing of %s\n", argv[1]);
        return 1;
    }

    const std::vector<std::uint32_t> blocks = {32, 64, 128, 256, 512, 1024, 2048, 4096};
    std::map<std::uint32_t, std::vector<double>> times;
    // One discarded pass over all sizes, so the first round does not pay for cold caches.
    for (const std::uint32_t frames : blocks)
        host.timedsecond(frames); // warm
    for (int round = 0; round < rounds; ++round)
        for (const std::uint32_t frames : blocks)
            times[frames].push_back(host.timedsecond(frames));
    std::printf("block  run() us per second of audio (median of %d)\n", rounds);
    for (auto& [frames, measured] : times) {
        // With 21 rounds this puts the eleventh smallest time at index 10; with an even number it
        // is the upper of the middle two.
        std::nth_element(measured.begin(), measured.begin() + rounds / 2, measured.end());
        std::printf("%5u  %8.1f\n", frames, measured[static_cast<std::size_t>(rounds / 2)]);
    }
    lilv_instance_deactivate(host.instance);
    lilv_instance_free(host.instance);
    lilv_world_free(world);
    return 0;
}
