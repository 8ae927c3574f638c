#pragma once
// urid:map and urid:unmap as the tests' hosts and the fuzz targets offer them: URIDs from 1
// up, in the order the URIs are first mapped. Not for several threads at once.
#include <algorithm>
#include <lv2/urid/urid.h>
#include <string>
#include <vector>

namespace plectora::testsupport {

class UridMap {
public:
    UridMap() = default;
    UridMap(const UridMap&) = delete;
    UridMap& operator=(const UridMap&) = delete;

    LV2_URID map(const char* uri) {
        const auto found = std::find(uris_.begin(), uris_.end(), uri);
        if (found != uris_.end()) return static_cast<LV2_URID>(found - uris_.begin() + 1);
        uris_.emplace_back(uri);
        return static_cast<LV2_URID>(uris_.size());
    }
    const char* unmap(LV2_URID urid) const {
        return urid >= 1 && urid <= uris_.size() ? uris_[urid - 1].c_str() : nullptr;
    }

    LV2_URID_Map mapfeature{this, [](LV2_URID_Map_Handle h, const char* uri) {
                                return static_cast<UridMap*>(h)->map(uri);
                            }};
    LV2_URID_Unmap unmapfeature{this, [](LV2_URID_Unmap_Handle h, LV2_URID urid) {
                                    return static_cast<const UridMap*>(h)->unmap(urid);
                                }};

private:
    std::vector<std::string> uris_;
};

} // namespace plectora::testsupport
