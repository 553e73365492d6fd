#pragma once
// The slab example as Armaton's tests run it: the forces of its four computed girders in the
// layout of DR, and reading a file whole.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace armaton::testing {

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The forces of the four computed girders of the slab example: basic combination moments
// 0, 150, 250, 300, 320 kN·m along the half span, 200 and 150 kN·m short- and long-term at
// mid-span, basic shears 400 down to 0 kN. edit, when given, may change the five values of
// force kind k (1 moment, 2 shear, 3 moment with the shear), girder g and load-case row r.
using ForceEdit = std::function<void(int k, int g, int r, double (&values)[5])>;
inline std::string SlabForces(const ForceEdit& edit = {}) {
    std::string text;
    const double zero[5] = {0, 0, 0, 0, 0};
    const double moment[5] = {0, 150, 250, 300, 320};
    const double shortTerm[5] = {0, 90, 150, 180, 200};
    const double longTerm[5] = {0, 70, 110, 140, 150};
    const double shear[5] = {400, 300, 200, 100, 0};
    for (int kind = 1; kind <= 3; ++kind)
        for (int g = 1; g <= 4; ++g)
            for (int r = 1; r <= 17; ++r) {
                const double* from = zero;
                if (kind == 1 && r == 12)
                    from = moment;
                else if (kind == 1 && r == 14)
                    from = shortTerm;
                else if (kind == 1 && r == 17)
                    from = longTerm;
                else if (kind == 2 && r == 12)
                    from = shear;
                double v[5];
                std::copy(from, from + 5, v);
                if (edit)
                    edit(kind, g, r, v);
                text += "    ";
                for (double x : v) {
                    char field[16];
                    std::snprintf(field, sizeof field, "%9.2f", x);
                    text += field;
                }
                text += "\r\n";
            }
    return text;
}

}  // namespace armaton::testing
