// What the plugin and its editor send each other through the host: the editor's pattern
// bytes come in as a patch:Set of patternbytes, and a note to preview as one of preview; the
// bytes the file or a session brought, and the step being played, go out on the notify port.
#include "lv2/plugin.h"

#include <algorithm>
#include <cstring>
#include <lv2/atom/util.h>

namespace plectora::lv2 {

void Plugin::setbytes(const LV2_Atom* value) {
    if (!value || value->type != uris_.atom_Chunk || value->size != patternfilesize) return;
    std::memcpy(editbytes_.data(), LV2_ATOM_BODY_CONST(value), editbytes_.size());
    // As a changed file: the render waits for the next bar line, whenever it comes.
    schedule(Job::setbytes);
}

void Plugin::beginpatchset(LV2_Atom_Forge_Frame& object, LV2_URID property) {
    lv2_atom_forge_frame_time(&forge_, 0);
    lv2_atom_forge_object(&forge_, &object, 0, uris_.patch_Set);
    lv2_atom_forge_key(&forge_, uris_.patch_property);
    lv2_atom_forge_urid(&forge_, property);
    lv2_atom_forge_key(&forge_, uris_.patch_value);
}

void Plugin::setpreview(const LV2_Atom* value) {
    if (!value || value->type != uris_.atom_Chunk || value->size != previewrequest_.size()) return;
    std::memcpy(previewrequest_.data(), LV2_ATOM_BODY_CONST(value), previewrequest_.size());
    if (previewrequest_[0] < 1 || previewrequest_[0] > stepcount) return;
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
    const std::uint8_t* data = work.payload.data();
    if (work.payload.size() < previewsize || data[0] < 1 || data[0] > stepcount)
        return LV2_WORKER_ERR_UNKNOWN;
    PatternBytes bytes{};
    std::memcpy(bytes.data(), data + 1, bytes.size());
    HostBar note;
    note.frames = source_.rendernote(bytes, data[0], rate_);
    note.preview = true;
    return answer(work, std::move(note));
}

// With no pattern yet, an empty chunk: the editor opens on the cleared pattern at once.
void Plugin::replybytes() {
    const HostBar* bar = bars_.newest();
    if (!notify_) return;
    announcebytes_ = false;
    const std::uint32_t size = bar ? patternfilesize : 0;
    LV2_Atom_Forge_Frame object;
    beginpatchset(object, uris_.patternbytes);
    lv2_atom_forge_atom(&forge_, size, uris_.atom_Chunk);
    if (bar) lv2_atom_forge_write(&forge_, bar->bytes.data(), size);
    lv2_atom_forge_pop(&forge_, &object);
}

// Sent only when it changes, so that a host's ring to its UI never fills with it.
void Plugin::notifyeditor() {
    if (announcebytes_) replybytes();
    if (clock_.rolling()) bars_.endpreview(); // a preview is for a stopped transport only
    if (!notify_) return;
    const std::int64_t frame = frame_ - 1; // the last frame played
    const HostBar* bar = bars_.current();
    const int step = clock_.rolling() && bar && frame >= clock_.barstart()
                         ? stepat(*bar, frame - clock_.barstart())
                         : 0;
    if (step == reportedstep_) return;
    reportedstep_ = step;
    LV2_Atom_Forge_Frame object;
    beginpatchset(object, uris_.step);
    lv2_atom_forge_int(&forge_, step);
    lv2_atom_forge_pop(&forge_, &object);
}

} // namespace plectora::lv2
