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
        delete header.bar;
        return LV2_WORKER_SUCCESS;
    }
    try {
        if (header.job == Job::setpath) {
            const char* text = static_cast<const char*>(data) + sizeof header;
            source_.setpath(
                std::string(text, std::min<std::size_t>(header.pathsize, size - sizeof header)));
        } else if (header.job == Job::refresh && !source_.refresh()) {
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
        std::optional<HostBar> rendered = source_.render(header.request, rate_);
        if (!rendered) return LV2_WORKER_SUCCESS;
        auto* bar = new HostBar(std::move(*rendered));
        if (respond(handle, sizeof bar, &bar) != LV2_WORKER_SUCCESS) {
            delete bar;
            return LV2_WORKER_ERR_NO_SPACE;
        }
        return LV2_WORKER_SUCCESS;
    } catch (const std::exception&) {
        return LV2_WORKER_ERR_UNKNOWN;
    }
}

LV2_Worker_Status Plugin::workresponse(std::uint32_t size, const void* data) {
    if (size != sizeof(HostBar*)) return LV2_WORKER_ERR_UNKNOWN;
    HostBar* bar = nullptr;
    std::memcpy(&bar, data, sizeof bar);
    if (bar->preview) {
        release(preview_);
        preview_ = bar;
        previewat_ = 0;
        return LV2_WORKER_SUCCESS;
    }
    if (bar->request.generation != requested_.generation) {
        release(bar);
        return LV2_WORKER_SUCCESS;
    }
    release(pending_);
    pending_ = bar;
    // Bytes the file brought are news to the editor; its own are not echoed.
    if (bar->fileversion != announcedfile_) {
        announcedfile_ = bar->fileversion;
        announcebytes_ = true;
    }
    trymidbarswap(frame_);
    return LV2_WORKER_SUCCESS;
}

} // namespace plectora::lv2
