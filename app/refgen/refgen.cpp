// Writes the demonstration growth reference: bhtb.dat, bwtb.dat, bhtg.dat and bwtg.dat.
//
// THESE ARE SYNTHETIC DEMONSTRATION VALUES, NOT A CLINICAL REFERENCE. They let the program run out of the
// box; a user replaces the four files with the reference of their own population (same names, same format:
// free-format numbers, four to a record: age in years, L, M, S).
//
// 284 height records at ages 23k/283 and 294 weight records at ages 23k/293; M, S and L by monotone cubic
// (Fritsch-Carlson) interpolation through a few knots, so the curves are smooth and never overshoot.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Knots {
    std::vector<double> x;
    std::vector<double> y;
};

class MonotoneCubic {
public:
    explicit MonotoneCubic(const Knots& k) : m_x(k.x), m_y(k.y), m_m(k.x.size(), 0.0) {
        const size_t n = m_x.size();
        if (n < 2)
            return;
        std::vector<double> d(n - 1);
        for (size_t i = 0; i + 1 < n; ++i)
            d[i] = (m_y[i + 1] - m_y[i]) / (m_x[i + 1] - m_x[i]);
        m_m[0] = d[0];
        m_m[n - 1] = d[n - 2];
        for (size_t i = 1; i + 1 < n; ++i)
            m_m[i] = d[i - 1] * d[i] <= 0 ? 0.0 : (d[i - 1] + d[i]) / 2;
        for (size_t i = 0; i + 1 < n; ++i) {
            if (d[i] == 0) {
                m_m[i] = m_m[i + 1] = 0;
                continue;
            }
            const double a = m_m[i] / d[i];
            const double b = m_m[i + 1] / d[i];
            const double h = a * a + b * b;
            if (h > 9) {
                const double t = 3 / std::sqrt(h);
                m_m[i] = t * a * d[i];
                m_m[i + 1] = t * b * d[i];
            }
        }
    }

    double operator()(double x) const {
        const size_t n = m_x.size();
        if (n == 1 || x <= m_x[0])
            return m_y[0];
        if (x >= m_x[n - 1])
            return m_y[n - 1];
        size_t i = 0;
        while (x > m_x[i + 1])
            ++i;
        const double h = m_x[i + 1] - m_x[i];
        const double t = (x - m_x[i]) / h;
        const double t2 = t * t;
        const double t3 = t2 * t;
        return (2 * t3 - 3 * t2 + 1) * m_y[i] + (t3 - 2 * t2 + t) * h * m_m[i] +
               (-2 * t3 + 3 * t2) * m_y[i + 1] + (t3 - t2) * h * m_m[i + 1];
    }

private:
    std::vector<double> m_x;
    std::vector<double> m_y;
    std::vector<double> m_m;
};

const std::vector<double> kAges = {0, 0.25, 0.5, 1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 23};
const std::vector<double> kBoysHeight = {50.0,  61.0,  67.5,  76.0,  87.5,  103.5, 117.0, 129.0,
                                         140.0, 150.5, 164.0, 174.0, 177.8, 179.0, 179.5};
const std::vector<double> kGirlsHeight = {49.3,  59.5,  66.0,  74.5,  86.5,  102.5, 116.0, 128.0,
                                          139.5, 152.5, 162.0, 165.8, 167.0, 167.3, 167.5};
const std::vector<double> kBoysWeight = {3.5,  6.2,  7.9,  10.2, 12.6, 16.6, 21.0, 26.2,
                                         32.5, 40.5, 51.0, 61.0, 67.0, 70.0, 72.0};
const std::vector<double> kGirlsWeight = {3.4,  5.7,  7.3,  9.6,  12.0, 16.1, 20.5, 25.8,
                                          32.8, 42.0, 50.5, 55.0, 57.0, 58.0, 59.0};

const Knots kHeightS = {{0, 1, 5, 12, 14, 18, 23}, {0.037, 0.035, 0.040, 0.042, 0.045, 0.038, 0.037}};
const Knots kWeightS = {{0, 1, 2, 5, 10, 14, 18, 23}, {0.13, 0.11, 0.105, 0.115, 0.16, 0.17, 0.15, 0.15}};
const Knots kHeightL = {{0}, {1}};
const Knots kWeightL = {{0, 1, 3, 6, 10, 14, 18, 23}, {-0.3, -0.4, -0.9, -1.2, -1.1, -0.9, -0.8, -0.8}};

// A file that is there already may be the user's own reference: it is never replaced. A new one is
// written beside its place and renamed there only when complete.
bool WriteFile(const std::string& path, int records, const Knots& l, const Knots& m, const Knots& s) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec))
        return true;
    const std::string partial = path + ".partial";
    std::FILE* f = std::fopen(partial.c_str(), "wb");
    if (!f)
        return false;
    const MonotoneCubic fl(l), fm(m), fs(s);
    bool ok = true;
    for (int k = 0; k < records; ++k) {
        const double age = 23.0 * k / (records - 1);
        ok = ok && std::fprintf(f, "%.6f, %.6f, %.6f, %.6f\r\n", age, fl(age), fm(age), fs(age)) > 0;
    }
    ok = (std::fclose(f) == 0) && ok;
    if (ok)
        std::filesystem::rename(partial, path, ec);
    if (!ok || ec) {
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <program folder>\n(writes the reference files that are missing there)\n",
                     argv[0]);
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    const bool ok = WriteFile(dir + "bhtb.dat", 284, kHeightL, {kAges, kBoysHeight}, kHeightS) &&
                    WriteFile(dir + "bhtg.dat", 284, kHeightL, {kAges, kGirlsHeight}, kHeightS) &&
                    WriteFile(dir + "bwtb.dat", 294, kWeightL, {kAges, kBoysWeight}, kWeightS) &&
                    WriteFile(dir + "bwtg.dat", 294, kWeightL, {kAges, kGirlsWeight}, kWeightS);
    if (!ok) {
        std::fprintf(stderr, "cannot write the reference files into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
