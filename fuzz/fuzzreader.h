#pragma once
// The fuzz targets' input, read from front to back a byte at a time.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace plectora::fuzz {

// Zeros once it is used up (fuzz/plugin-seeds.py writes the plugin target's).
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    std::uint8_t u8() { return at_ < size_ ? data_[at_++] : 0; }
    int pick(int n) { return u8() % n; }
    bool flag() { return (u8() & 1) != 0; }
    template <class T> T whole() {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            value |= std::uint64_t{u8()} << (8 * i);
        return static_cast<T>(value);
    }
    double real() {
        const auto bits = whole<std::uint64_t>();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    std::vector<std::uint8_t> bytes(std::size_t n) {
        n = std::min(n, size_ - std::min(at_, size_));
        std::vector<std::uint8_t> result(data_ + at_, data_ + at_ + n);
        at_ += n;
        return result;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

} // namespace plectora::fuzz
