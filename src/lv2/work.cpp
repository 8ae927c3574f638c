#include "lv2/plugin.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace plectora::lv2 {

LV2_Worker_Status Plugin::work(LV2_Worker_Respond_Function respond,
                               LV2_Worker_Respond_Handle handle, std::uint32_t size,
                               const void* data) {
    if (size < sizeof(WorkHeader)) return LV2_WORKER_ERR_UNKNOWN;
    WorkHeader header;
    std::memcpy(&header, data, sizeof header);
    if (header.job == Job::release) {
        store_.free(header.bar);
        return LV2_WORKER_SUCCESS;
    }
    if (header.job == Job::tell) {
        tell(header.ignored);
        return LV2_WORKER_SUCCESS;
    }
    try {
        if (header.job == Job::setpath) {
            const char* text = static_cast<const char*>(data) + sizeof header;
            const std::string path(text,
                                   std::min<std::size_t>(header.payload, size - sizeof header));
            const ReadResult read = source_.setpath(path);
            if (!read.failure.empty())
                log_.warning("Plectora: the pattern file %s: %s\n", path.c_str(),
                             read.failure.c_str());
        } else if (header.job == Job::refresh && !source_.refresh().changed) {
            return LV2_WORKER_SUCCESS;
        } else if (header.job == Job::preview) {
            return renderpreview(respond, handle, size - sizeof header,
                                 static_cast<const std::uint8_t*>(data) + sizeof header);
        } else if (header.job == Job::setbytes) {
            PatternBytes bytes{};
            if (size - sizeof header < bytes.size()) return LV2_WORKER_ERR_UNKNOWN;
            std::memcpy(bytes.data(), static_cast<const char*>(data) + sizeof header, bytes.size());
            source_.setbytes(bytes); // rendered even when unchanged: it is the newest request
        }
        // A newer job waits behind this one: what it renders, from the same source, is all
        // this one would. Skipping keeps the worker from falling behind a burst of requests.
        if (header.render != newestrender_.load(std::memory_order_acquire))
            return LV2_WORKER_SUCCESS;
        std::optional<HostBar> rendered = source_.render(header.request, rate_);
        if (!rendered) return LV2_WORKER_SUCCESS;
        HostBar* bar = store_.keep(std::move(*rendered));
        if (respond(handle, sizeof bar, &bar) != LV2_WORKER_SUCCESS) {
            store_.free(bar);
            return LV2_WORKER_ERR_NO_SPACE;
        }
        return LV2_WORKER_SUCCESS;
    } catch (const std::exception&) {
        return LV2_WORKER_ERR_UNKNOWN;
    }
}

void Plugin::tell(std::uint32_t ignored) const {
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
}

LV2_Worker_Status Plugin::workresponse(std::uint32_t size, const void* data) {
    if (size != sizeof(HostBar*)) return LV2_WORKER_ERR_UNKNOWN;
    HostBar* bar = nullptr;
    std::memcpy(&bar, data, sizeof bar);
    const Arrival arrival = bars_.arrive(bar, frame_, clock_.rolling());
    // Bytes the file brought are news to the editor; its own are not echoed.
    if ((arrival == Arrival::waiting || arrival == Arrival::inforce) &&
        bar->fileversion != announcedfile_) {
        announcedfile_ = bar->fileversion;
        announcebytes_ = true;
    }
    return LV2_WORKER_SUCCESS;
}

} // namespace plectora::lv2
