// The demonstration growth reference, as text: the build writes it where files are missing, and the program
// tells it from a reference of the user's own by comparing bytes.
//
// THESE ARE SYNTHETIC DEMONSTRATION VALUES, NOT A CLINICAL REFERENCE. They let the program run out of the
// box; a user replaces the four files with the reference of their own population (same names, same format:
// free-format numbers, four to a record: age in years, L, M, S).
//
// 284 height records at ages 23k/283 and 294 weight records at ages 23k/293; M, S and L by monotone cubic
// (Fritsch-Carlson) interpolation through a few knots, so the curves are smooth and never overshoot.
#include "app/refgen/demo_reference.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>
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

std::string Records(int records, const Knots& l, const Knots& m, const Knots& s) {
    const MonotoneCubic fl(l), fm(m), fs(s);
    std::string text;
    char line[128];
    for (int k = 0; k < records; ++k) {
        const double age = 23.0 * k / (records - 1);
        const int n = std::snprintf(line, sizeof line, "%.6f, %.6f, %.6f, %.6f\r\n", age, fl(age), fm(age), fs(age));
        if (n > 0)
            text.append(line, static_cast<std::size_t>(n));
    }
    return text;
}

} // namespace

namespace refgen {

const std::array<std::string, 4>& DemonstrationFileNames() {
    static const std::array<std::string, 4> names = {"bhtb.dat", "bhtg.dat", "bwtb.dat", "bwtg.dat"};
    return names;
}

std::string DemonstrationReference(const std::string& fileName) {
    if (fileName == "bhtb.dat")
        return Records(284, kHeightL, {kAges, kBoysHeight}, kHeightS);
    if (fileName == "bhtg.dat")
        return Records(284, kHeightL, {kAges, kGirlsHeight}, kHeightS);
    if (fileName == "bwtb.dat")
        return Records(294, kWeightL, {kAges, kBoysWeight}, kWeightS);
    if (fileName == "bwtg.dat")
        return Records(294, kWeightL, {kAges, kGirlsWeight}, kWeightS);
    return std::string();
}

bool UsesDemonstrationReference(const std::string& folder) {
    for (const std::string& name : DemonstrationFileNames()) {
        const std::string demo = DemonstrationReference(name);
        std::error_code ec;
        const std::string path = folder + name;
        // Only a file of exactly the demonstration's length is read.
        const auto size = std::filesystem::file_size(path, ec);
        if (ec || size != demo.size())
            continue;
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes == demo)
            return true;
    }
    return false;
}

} // namespace refgen
