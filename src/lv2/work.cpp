#include "lv2/plugin.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

namespace plectora::lv2 {

namespace {

// What a bar may take in all 24 keys. 30 bpm in 4/4 at 192000 Hz takes 176 MiB; a bar beyond
// this (a slower tempo, a longer bar, a higher rate) plays in its own key alone, rather than
// hold gigabytes of the host's memory.
constexpr std::size_t chordbudget = std::size_t{256} << 20;

constexpr bool inorder(const auto& rules) {
    for (std::size_t k = 0; k < std::size(rules); ++k)
        if (static_cast<std::size_t>(rules[k].job) != k) return false;
    return true;
}

} // namespace

const Plugin::JobRule* Plugin::rule(Job job) {
    static constexpr JobRule rules[] = {
        {Job::setpath, Payload::path, true, &Plugin::readpath},
        // A re-read renders only when the file changed, so it never supersedes a render.
        {Job::refresh, Payload::none, false, &Plugin::reread},
        {Job::render, Payload::none, true, &Plugin::render},
        {Job::release, Payload::none, false, &Plugin::freebars},
        {Job::setbytes, Payload::bytes, true, &Plugin::takebytes},
        {Job::preview, Payload::preview, false, &Plugin::preview},
        {Job::tell, Payload::none, false, &Plugin::tell},
        {Job::chords, Payload::chordbytes, false, &Plugin::chords},
    };
    static_assert(inorder(rules));
    const auto k = static_cast<std::size_t>(job);
    return k < std::size(rules) ? &rules[k] : nullptr;
}

LV2_Worker_Status Plugin::work(LV2_Worker_Respond_Function respond,
                               LV2_Worker_Respond_Handle handle, std::uint32_t size,
                               const void* data) {
    if (size < sizeof(WorkHeader)) return LV2_WORKER_ERR_UNKNOWN;
    WorkHeader header;
    std::memcpy(&header, data, sizeof header);
    const JobRule* job = rule(header.job);
    if (!job) return LV2_WORKER_ERR_UNKNOWN;
    const Work work{header,
                    {static_cast<const std::uint8_t*>(data) + sizeof header,
                     std::min<std::size_t>(header.payload, size - sizeof header)},
                    respond,
                    handle};
    try {
        const Worked worked = (this->*job->work)(work);
        return worked.render ? rendernewest(work) : worked.status;
    } catch (const std::exception&) {
        return LV2_WORKER_ERR_UNKNOWN;
    }
}

Plugin::Worked Plugin::readpath(const Work& work) {
    const std::string path(reinterpret_cast<const char*>(work.payload.data()), work.payload.size());
    const ReadResult read = source_.setpath(path);
    if (!read.failure.empty())
        log_.warning("Plectora: the pattern file %s: %s\n", path.c_str(), read.failure.c_str());
    return {LV2_WORKER_SUCCESS, true};
}

Plugin::Worked Plugin::reread(const Work&) {
    return {LV2_WORKER_SUCCESS, source_.refresh().changed};
}

Plugin::Worked Plugin::render(const Work&) {
    return {LV2_WORKER_SUCCESS, true};
}

Plugin::Worked Plugin::freebars(const Work& work) {
    store_.free(work.header.bar);
    return {};
}

Plugin::Worked Plugin::takebytes(const Work& work) {
    PatternBytes bytes{};
    if (work.payload.size() < bytes.size()) return {LV2_WORKER_ERR_UNKNOWN, false};
    std::copy_n(work.payload.begin(), bytes.size(), bytes.begin());
    source_.setbytes(bytes); // rendered even when unchanged: it is the newest request
    return {LV2_WORKER_SUCCESS, true};
}

Plugin::Worked Plugin::preview(const Work& work) {
    return {renderpreview(work), false};
}

// A newer job waits behind this one: what it renders, from the same source, is all this one
// would. Skipping keeps the worker from falling behind a burst of requests.
LV2_Worker_Status Plugin::rendernewest(const Work& work) {
    if (work.header.render != newestrender_.load(std::memory_order_acquire))
        return LV2_WORKER_SUCCESS;
    std::optional<HostBar> rendered = source_.render(work.header.request, rate_);
    if (!rendered) return LV2_WORKER_SUCCESS;
    if (work.header.withchords)
        renderchords(*rendered, rendered->bytes, rendered->request, rendered->ownkey);
    return answer(work, std::move(*rendered));
}

// A bar's chords, asked for when the first chord came after the bar was rendered: they come
// back on a bar of their own that names the bar they are for.
Plugin::Worked Plugin::chords(const Work& work) {
    HostBar carrier;
    if (work.payload.size() < carrier.bytes.size()) return {LV2_WORKER_ERR_UNKNOWN, false};
    std::copy_n(work.payload.begin(), carrier.bytes.size(), carrier.bytes.begin());
    carrier.request = work.header.request;
    carrier.chordsof = work.header.bar;
    renderchords(carrier, carrier.bytes, carrier.request, work.header.ownkey);
    return {answer(work, std::move(carrier)), false};
}

void Plugin::renderchords(HostBar& into, const PatternBytes& bytes, const BarRequest& request,
                          const std::optional<Key>& own) {
    if (!own) return; // a riff that does not sound is silent in every key
    bool first = true;
    for (std::size_t k = 0; k < keycount; ++k) {
        if (keyat(k) == *own) continue;
        HostBar moved = source_.renderchord(bytes, request, keyat(k), rate_);
        // The first decides: the bar is about as long in every key.
        if (first && moved.frames.size() * sizeof(float) * keycount > chordbudget) return;
        first = false;
        into.chords[k] = store_.keep(std::move(moved));
    }
}

LV2_Worker_Status Plugin::answer(const Work& work, HostBar&& bar) {
    HostBar* kept = store_.keep(std::move(bar));
    if (work.respond(work.handle, sizeof kept, &kept) == LV2_WORKER_SUCCESS)
        return LV2_WORKER_SUCCESS;
    store_.free(kept);
    return LV2_WORKER_ERR_NO_SPACE;
}

Plugin::Worked Plugin::tell(const Work& work) {
    const std::uint32_t ignored = work.header.ignored;
    if (ignored == malformed)
        log_.warning("Plectora: ignored an event or object cut short\n");
    else if (ignored == outofrange)
        log_.warning("Plectora: ignored a time position number out of range (tempo %g to %g "
                     "bpm, speed %g to %g, beats per bar %g to %g, bar beat 0 to %g)\n",
                     minbpm, maxbpm, -maxspeed, maxspeed, minbeatsperbar, maxbeatsperbar,
                     maxbeatsperbar);
    else
        log_.warning("Plectora: ignored a pattern path that is empty, not a path, or longer "
                     "than %zu bytes\n",
                     maxpath);
    return {};
}

LV2_Worker_Status Plugin::workresponse(std::uint32_t size, const void* data) {
    if (size != sizeof(HostBar*)) return LV2_WORKER_ERR_UNKNOWN;
    HostBar* bar = nullptr;
    std::memcpy(&bar, data, sizeof bar);
    chordscheck_ = true;
    if (bar->chordsof) {
        bars_.takechords(bar);
        if (changedue_) schedulechange(frame_);
        return LV2_WORKER_SUCCESS;
    }
    const Arrival arrival = bars_.arrive(bar, frame_, clock_.rolling());
    // Also when none was due: a bar in force at once may be of another own key.
    schedulechange(frame_);
    // Bytes the file brought are news to the editor; its own are not echoed.
    if ((arrival == Arrival::waiting || arrival == Arrival::inforce) &&
        bar->fileversion != announcedfile_) {
        announcedfile_ = bar->fileversion;
        announcebytes_ = true;
    }
    return LV2_WORKER_SUCCESS;
}

} // namespace plectora::lv2
