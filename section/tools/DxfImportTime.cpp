// Times the drawing-file import: each DXF file named on the command line is imported into a
// fresh document `runs` times; prints per file the number of node lines and the median,
// least and greatest CPU seconds of one import.
//
//   dxf_import_time RUNS FILE...
//
// Exit 1 when a file is not imported (the importer's message on stderr).

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "section/DxfImport.h"

namespace {

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RUNS FILE...\n", argv[0]);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    std::printf("%-22s %8s %10s %10s %10s %10s\n", "outline", "runs", "nodelines", "median s",
                "min s", "max s");
    for (int f = 2; f < argc; ++f) {
        const std::filesystem::path file = argv[f];
        std::vector<double> times;
        int nodeLines = 0;
        for (int r = 0; r < runs; ++r) {
            section::CSectionDoc doc;
            const double start = CpuSeconds();
            const int added = section::ImportDxfOutline(doc, file);
            times.push_back(CpuSeconds() - start);
            if (added != 1) {
                std::fprintf(stderr, "%s: not imported\n", file.c_str());
                return 1;
            }
            nodeLines = doc.m_listSections.back()->m_nNodeCountAfter;
        }
        std::sort(times.begin(), times.end());
        std::printf("%-22s %8d %10d %10.4f %10.4f %10.4f\n", file.stem().c_str(), runs, nodeLines,
                    times[times.size() / 2], times.front(), times.back());
    }
    return 0;
}
