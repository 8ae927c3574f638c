/*
 * Renders and encodes the whole bar in memory before opening the file, so a failure there leaves
 * whatever is at path untouched.
 */
#include "app/exportaudio.h"

#include "app/exporttarget.h"
#include "app/storedpattern.h"
#include "editor/editing.h"
#include "encoding/soundencoding.h"
#include "fileio/atomicfile.h"

namespace plectora {

OutputFormat soundformatfor(const std::string& path, OutputFormat fallback) {
    const std::optional<OutputFormat> named = formatofname(path);
    const bool sound =
        named == OutputFormat::wav || named == OutputFormat::flac || named == OutputFormat::aiff;
    // A name like "riff.mid" has a known format but not a sound one, so it gets the fallback, and
    // exportaudio then refuses it.
    return sound ? *named : fallback;
}

void exportaudio(MainModel& m, const std::string& path, OutputFormat format) {
    refuseownfiles(m, path);
    refusewrongname(path, format);
    validatefields(m);
    const std::vector<std::uint8_t> bytes = rendersound(storedbar(m), m.renderer.pluckbuf, format);
    AtomicFile file(path);
    file.write(bytes.data(), bytes.size());
    file.commit();
}

} // namespace plectora
