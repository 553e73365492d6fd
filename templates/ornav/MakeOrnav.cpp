// make_ornav OUTPUT SOURCE...: compiles the template sources into a template library file.
// A template that fails its checks stops the build with a message naming it.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <vector>

#include "templates/ornav/OrnavSource.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_ornav OUTPUT SOURCE...\n");
        return 2;
    }
    try {
        std::vector<std::filesystem::path> sources(argv + 2, argv + argc);
        const auto library = ornav::CompileLibrary(sources);
        templates::SaveTemplateLibraryFile(argv[1], library);
        std::printf("%zu templates written to %s\n", library.m_listTemplates.size(), argv[1]);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_ornav: %s\n", e.what());
        return 1;
    }
}
