/*
 * Finds the host's log feature and maps both message types once, at construction; warning and
 * error then pass their arguments as a va_list through one function to the host's vprintf.
 */
#include "lv2/hostlog.h"

#include <cstdarg>
#include <lv2/core/lv2_util.h>

namespace plectora::lv2 {

HostLog::HostLog(const LV2_Feature* const* features, const LV2_URID_Map* map)
    : log_(map ? static_cast<const LV2_Log_Log*>(lv2_features_data(features, LV2_LOG__log))
               : nullptr) {
    // Without a map or a log feature log_ stays null, and say drops each message.
    if (!log_) return;
    warning_ = map->map(map->handle, LV2_LOG__Warning);
    error_ = map->map(map->handle, LV2_LOG__Error);
}

void HostLog::say(LV2_URID type, const char* format, va_list arguments) const {
    if (log_) log_->vprintf(log_->handle, type, format, arguments);
}

void HostLog::warning(const char* format, ...) const {
    va_list arguments;
    va_start(arguments, format);
    say(warning_, format, arguments);
    va_end(arguments);
}

void HostLog::error(const char* format, ...) const {
    va_list arguments;
    va_start(arguments, format);
    say(error_, format, arguments);
    va_end(arguments);
}

} // namespace plectora::lv2
