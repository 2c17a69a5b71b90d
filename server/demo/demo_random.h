#pragma once
// Deterministic random numbers for the demo data: the same seed gives the same data on every
// platform (std:: distributions differ between standard libraries, so none are used).

#include <QtGlobal>

#include <cmath>
#include <cstdint>
#include <vector>

namespace varendo::server::demo {

class Random {
public:
    explicit Random(quint64 seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

    quint64 next()
    {
        // splitmix64
        quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 <= value < n (n > 0)
    int below(int n) { return n <= 1 ? 0 : int((unsigned __int128)next() * quint64(n) >> 64); }
    // lo <= value <= hi
    int range(int lo, int hi) { return lo + below(hi - lo + 1); }
    // 0 <= value < 1
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    double real(double lo, double hi) { return lo + (hi - lo) * unit(); }
    bool chance(double p) { return unit() < p; }
    template <typename T> const T &pick(const std::vector<T> &v) { return v[below(int(v.size()))]; }
    template <typename T, size_t N> const T &pick(const T (&a)[N]) { return a[below(int(N))]; }

private:
    quint64 m_state;
};

inline double round2(double v) { return std::round(v * 100.0) / 100.0; }

} // namespace varendo::server::demo
