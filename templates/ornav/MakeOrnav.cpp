// make_ornav [--pictures DIR] OUTPUT SOURCE...: compiles the template sources into a template
// library file. A template that fails its checks stops the build with a message naming it.
// With --pictures, every template's picture is also written to DIR as a BMP file named by
// category and number (1-01.bmp), for looking at them while writing a template.

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "templates/ornav/OrnavSource.h"

namespace {

void Put(std::ofstream& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void WritePicture(const templates::COrnavObj& t, const std::filesystem::path& dir) {
    templates::BITMAP bm{};
    if (t.m_bitmap.GetBitmap(&bm) == 0 || bm.bmBitsPixel != 24)
        return;
    char name[32];
    std::snprintf(name, sizeof name, "%u-%02u.bmp", t.m_nType1, t.m_nType2);
    const auto& bits = t.m_bitmap.Bits();
    std::ofstream out(dir / name, std::ios::binary);
    out.write("BM", 2);
    Put(out, static_cast<std::uint32_t>(54 + bits.size()), 4);
    Put(out, 0, 4);
    Put(out, 54, 4);
    Put(out, 40, 4);
    Put(out, static_cast<std::uint32_t>(bm.bmWidth), 4);
    Put(out, static_cast<std::uint32_t>(bm.bmHeight), 4);
    Put(out, 1, 2);
    Put(out, 24, 2);
    Put(out, 0, 4);
    Put(out, static_cast<std::uint32_t>(bits.size()), 4);
    Put(out, 2835, 4);
    Put(out, 2835, 4);
    Put(out, 0, 4);
    Put(out, 0, 4);
    out.write(reinterpret_cast<const char*>(bits.data()),
              static_cast<std::streamsize>(bits.size()));
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::filesystem::path pictures;
    if (args.size() >= 2 && args[0] == "--pictures") {
        pictures = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: make_ornav [--pictures DIR] OUTPUT SOURCE...\n");
        return 2;
    }
    try {
        std::vector<std::filesystem::path> sources(args.begin() + 1, args.end());
        const auto library = ornav::CompileLibrary(sources);
        templates::SaveTemplateLibraryFile(args[0], library);
        if (!pictures.empty()) {
            std::filesystem::create_directories(pictures);
            for (const auto& t : library.m_listTemplates)
                WritePicture(t, pictures);
        }
        std::printf("%zu templates written to %s\n", library.m_listTemplates.size(),
                    args[0].c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_ornav: %s\n", e.what());
        return 1;
    }
}
