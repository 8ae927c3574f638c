#include "lv2/plugin.h"

#include "lv2protocol/atomreader.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <lv2/core/lv2_util.h>
#include <optional>
#include <string>

namespace plectora::lv2 {

namespace {

constexpr std::uint32_t portable = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;

template <class Feature>
const Feature* feature(const LV2_Feature* const* features, const char* uri) {
    return static_cast<const Feature*>(lv2_features_data(features, uri));
}

void freepath(const LV2_Feature* const* features, char* path) {
    const auto* release = feature<LV2_State_Free_Path>(features, LV2_STATE__freePath);
    if (release)
        release->free_path(release->handle, path);
    else
        std::free(path);
}

// The file a path leads to through any links, or nothing when it leads nowhere. The state
// keeps the file itself: a restored session's path is a link the host made, and a session
// saved again from it then links to the file, not to the older session's link.
std::optional<std::string> resolved(const std::string& path) {
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return std::nullopt;
    std::string result(real);
    std::free(real);
    return result;
}

// A path value of the state: a Path atom's text, ended by its NUL within size.
std::optional<std::string> pathvalue(const void* value, std::size_t size, std::uint32_t type,
                                     const Uris& uris) {
    if (type != uris.atom_Path) return std::nullopt;
    const std::optional<std::string_view> text = protocol::pathtext(value, size);
    if (!text) return std::nullopt;
    return std::string(*text);
}

// A digest of the pattern bytes (64-bit FNV-1a): enough to tell whether a file has changed.
std::int64_t digest(const PatternBytes& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const std::uint8_t byte : bytes)
        hash = (hash ^ byte) * 0x100000001b3u;
    return static_cast<std::int64_t>(hash);
}

std::optional<std::int64_t> longvalue(const void* value, std::size_t size, std::uint32_t type,
                                      const Uris& uris) {
    if (!value || type != uris.atom_Long || size != sizeof(std::int64_t)) return std::nullopt;
    std::int64_t result = 0;
    std::memcpy(&result, value, sizeof result);
    return result;
}

} // namespace

LV2_State_Status Plugin::save(LV2_State_Store_Function store, LV2_State_Handle handle,
                              const LV2_Feature* const* features) {
    const SourceState state = source_.state();
    // A path that leads nowhere is left out: the bytes are enough.
    if (const std::optional<std::string> file = resolved(state.path)) {
        const auto* mappath = feature<LV2_State_Map_Path>(features, LV2_STATE__mapPath);
        char* abstract = mappath ? mappath->abstract_path(mappath->handle, file->c_str())
                                 : strdup(file->c_str());
        if (!abstract) return LV2_STATE_ERR_UNKNOWN;
        store(handle, uris_.pattern, abstract, std::strlen(abstract) + 1, uris_.atom_Path,
              portable);
        freepath(features, abstract);
    }
    if (state.bytes)
        store(handle, uris_.patternbytes, state.bytes->data(), state.bytes->size(),
              uris_.atom_Chunk, portable);
    const auto seed = static_cast<std::int64_t>(state.seed);
    store(handle, uris_.seed, &seed, sizeof seed, uris_.atom_Long, portable);
    // What the file held, so that a restore can tell whether it has changed since.
    if (const std::optional<PatternBytes> read = source_.lastfilebytes()) {
        const std::int64_t filedigest = digest(*read);
        store(handle, uris_.filedigest, &filedigest, sizeof filedigest, uris_.atom_Long, portable);
    }
    return LV2_STATE_SUCCESS;
}

// Restoring never runs beside run(): the bar is rendered here and put in force at once.
LV2_State_Status Plugin::restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle,
                                 const LV2_Feature* const* features) {
    SourceState state;
    std::size_t size = 0;
    std::uint32_t type = 0;
    std::uint32_t flags = 0;
    const void* value = retrieve(handle, uris_.pattern, &size, &type, &flags);
    if (const std::optional<std::string> abstract = pathvalue(value, size, type, uris_)) {
        const auto* mappath = feature<LV2_State_Map_Path>(features, LV2_STATE__mapPath);
        char* absolute =
            mappath ? mappath->absolute_path(mappath->handle, abstract->c_str()) : nullptr;
        state.path = absolute ? absolute : *abstract;
        if (absolute) freepath(features, absolute);
    } else if (value) {
        log_.warning("Plectora: the session's pattern path is not a path; its bytes are used\n");
    }
    if (const void* bytes = retrieve(handle, uris_.patternbytes, &size, &type, &flags);
        bytes && type == uris_.atom_Chunk && size == patternfilesize) {
        state.bytes.emplace();
        std::memcpy(state.bytes->data(), bytes, patternfilesize);
    }
    const void* seed = retrieve(handle, uris_.seed, &size, &type, &flags);
    if (const std::optional<std::int64_t> value = longvalue(seed, size, type, uris_))
        state.seed = static_cast<std::uint64_t>(*value);
    const void* saved = retrieve(handle, uris_.filedigest, &size, &type, &flags);
    const std::optional<std::int64_t> saveddigest = longvalue(saved, size, type, uris_);
    if (state.path.size() > maxpath) {
        log_.warning("Plectora: the session's pattern path is longer than %zu bytes\n", maxpath);
        state.path.clear();
    }
    source_.restore(state);
    // The file, where it can be read, plays if it has changed since the save, or if the
    // session does not tell what it held then (saved by an older plugin, or while the file
    // could not be read); otherwise the session's bytes play, an edit among them. Either way
    // the file's bytes are now those last read: only a later change of the file takes over.
    if (const ReadResult read = source_.refresh(); !read.failure.empty())
        log_.warning("Plectora: the pattern file %s: %s; the session's bytes are used\n",
                     state.path.c_str(), read.failure.c_str());
    else if (const std::optional<PatternBytes> file = source_.lastfilebytes();
             file && state.bytes && saveddigest == digest(*file))
        source_.setbytes(*state.bytes);

    store_.free(bars_.restore(clock_.rendertempo(), clock_.beatsperbar()));
    try {
        if (std::optional<HostBar> bar = source_.render(bars_.requested(), rate_)) {
            announcedfile_ = bar->fileversion; // announced with the path below
            bars_.restored(store_.keep(std::move(*bar)), frame_);
        }
    } catch (const std::exception&) {
        return LV2_STATE_ERR_UNKNOWN;
    }
    pathsize_ = static_cast<std::uint32_t>(state.path.size());
    std::copy(state.path.begin(), state.path.end(), path_.begin());
    announce_ = true;
    return LV2_STATE_SUCCESS;
}

} // namespace plectora::lv2
