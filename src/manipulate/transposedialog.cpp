// The Transpose dialog's amount: set by the arrows, the arrow keys or typing, used by
// "Transpose".
#include "manipulate/patterntools.h"
#include "pattern/numberread.h"
#include <algorithm>
#include <string>

namespace plectora {
namespace {

constexpr int maxtranspose = 12;

void showamount(TransposeDialogModel& d) {
    d.edittext = std::to_string(d.transposeby);
}

} // namespace

void initTranspose(TransposeDialogModel& d) {
    d.transposeby = 0;
    showamount(d);
}

void changeit(TransposeDialogModel& d, int step) {
    d.transposeby =
        static_cast<std::int8_t>(std::clamp(d.transposeby + step, -maxtranspose, maxtranspose));
    showamount(d);
}

void typeamount(TransposeDialogModel& d, std::string_view text) {
    d.edittext = text;
    const NumberRead typed = readnumber(text);
    d.transposeby = static_cast<std::int8_t>(
        typed.ok ? std::clamp(typed.value, -maxtranspose, maxtranspose) : 0);
}

void leave(TransposeDialogModel& d, MainModel& m) {
    if (d.transposeby != 0) transposeit(m, d.transposeby);
}

} // namespace plectora
