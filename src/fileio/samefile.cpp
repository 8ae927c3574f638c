/*
 * Asks whether both names lead to one existing file, and failing that compares their canonical
 * forms.
 */
#include "fileio/samefile.h"

#include <filesystem>

namespace plectora {

bool samefile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    if (a.empty() || b.empty()) return false;
    std::error_code errora, errorb;
    if (fs::equivalent(a, b, errora)) return true;
    // Success clears errora, so an error left by equivalent does not count below.
    const fs::path canonicala = fs::weakly_canonical(a, errora);
    const fs::path canonicalb = fs::weakly_canonical(b, errorb);
    return !errora && !errorb && canonicala == canonicalb;
}

} // namespace plectora
