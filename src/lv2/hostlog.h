#pragma once
// Messages to the host's log:log, where it offers one; otherwise none. Not for the audio
// thread, which hands what it ignored to the worker to tell.
#include <cstdarg>
#include <lv2/core/lv2.h>
#include <lv2/log/log.h>
#include <lv2/urid/urid.h>

namespace plectora::lv2 {

class HostLog {
public:
    HostLog(const LV2_Feature* const* features, const LV2_URID_Map* map);
    void warning(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    void error(const char* format, ...) const __attribute__((format(printf, 2, 3)));

private:
    void say(LV2_URID type, const char* format, va_list arguments) const;

    const LV2_Log_Log* log_ = nullptr;
    LV2_URID warning_ = 0;
    LV2_URID error_ = 0;
};

} // namespace plectora::lv2
