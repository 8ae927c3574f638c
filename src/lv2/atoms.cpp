/*
 * Turns LV2 atoms into plain values: the atom's type picks the C++ type to read, and a null,
 * mistyped or short atom gives nullopt.
 */
#include "lv2/atoms.h"

#include <cstring>

namespace plectora::lv2 {

namespace {

template <class T> std::optional<T> body(const LV2_Atom& atom) {
    if (atom.size < sizeof(T)) return std::nullopt;
    T value;
    // The body follows the header directly; copying it out needs no alignment for T.
    std::memcpy(&value, &atom + 1, sizeof value);
    return value;
}

} // namespace

std::optional<double> number(const Uris& uris, const LV2_Atom* atom) {
    if (!atom) return std::nullopt;
    if (atom->type == uris.atom_Float) return body<float>(*atom);
    if (atom->type == uris.atom_Double) return body<double>(*atom);
    if (atom->type == uris.atom_Int) return body<std::int32_t>(*atom);
    if (atom->type == uris.atom_Long) {
        // Beyond 2^53 the double may be rounded.
        if (const auto value = body<std::int64_t>(*atom)) return static_cast<double>(*value);
    }
    return std::nullopt;
}

std::optional<LV2_URID> urid(const Uris& uris, const LV2_Atom* atom) {
    if (!atom || atom->type != uris.atom_URID) return std::nullopt;
    return body<LV2_URID>(*atom);
}

} // namespace plectora::lv2
