// What the plugin and its editor send each other through the host: the editor's pattern
// bytes come in as a patch:Set of patternbytes, and a note to preview as one of preview; the
// bytes the file or a session brought, and the step being played, go out on the notify port.
#include "lv2/plugin.h"

#include "lv2protocol/atomreader.h"
#include <algorithm>
#include <cstring>

namespace plectora::lv2 {

void Plugin::setbytes(const LV2_Atom* value) {
    const auto bytes = protocol::chunk(uris_, value);
    if (!bytes || bytes->size() != editbytes_.size()) return;
    std::copy(bytes->begin(), bytes->end(), editbytes_.begin());
    // As a changed file: the render waits for the next bar line, whenever it comes.
    schedule(Job::setbytes);
}

void Plugin::setpreview(const LV2_Atom* value) {
    const auto body = protocol::chunk(uris_, value);
    if (!body || !protocol::readpreview(body->data(), body->size())) return;
    std::copy(body->begin(), body->end(), previewrequest_.begin());
    schedule(Job::preview);
}

void Plugin::playpreview(std::uint32_t from, std::uint32_t to) {
    std::fill(out_ + from, out_ + to, 0.0f);
    const HostBar* preview = bars_.preview();
    if (!preview) return;
    const std::size_t at = bars_.previewat();
    const std::size_t count = std::min<std::size_t>(to - from, preview->frames.size() - at);
    std::copy_n(preview->frames.data() + at, count, out_ + from);
    bars_.previewplayed(count);
}

LV2_Worker_Status Plugin::renderpreview(const Work& work) {
    const std::optional<protocol::Preview> preview =
        protocol::readpreview(work.payload.data(), work.payload.size());
    if (!preview) return LV2_WORKER_ERR_UNKNOWN;
    HostBar note;
    note.frames = source_.rendernote(preview->bytes, preview->step, rate_);
    note.preview = true;
    return answer(work, std::move(note));
}

void Plugin::replybytes() {
    announcebytes_ = true;
}

// The step is sent only when it changes, so that a host's ring to its UI never fills with it.
void Plugin::notifyeditor() {
    if (pathdue_) {
        path_[pathsize_] = '\0'; // a Path's body ends with it
        pathdue_ = !notifyout_.patchset(uris_, uris_.pattern,
                                        {uris_.atom_Path, path_.data(), pathsize_ + 1});
    }
    if (announcebytes_) {
        // With no pattern yet, an empty chunk: the editor opens on the cleared pattern at once.
        const HostBar* bar = bars_.newest();
        announcebytes_ =
            !notifyout_.patchset(uris_, uris_.patternbytes,
                                 {uris_.atom_Chunk, bar ? bar->bytes.data() : nullptr,
                                  bar ? static_cast<std::uint32_t>(bar->bytes.size()) : 0u});
    }
    if (clock_.rolling()) bars_.endpreview(); // a preview is for a stopped transport only
    const std::int64_t frame = frame_ - 1;    // the last frame played
    const HostBar* bar = bars_.current();
    const std::int32_t step = clock_.rolling() && bar && frame >= clock_.barstart()
                                  ? stepat(*bar, frame - clock_.barstart())
                                  : 0;
    if (step != reportedstep_ &&
        notifyout_.patchset(uris_, uris_.step, {uris_.atom_Int, &step, sizeof step}))
        reportedstep_ = step;
}

} // namespace plectora::lv2
