// Build step: writes the template database Girdova.mob from the input table definitions.
#include <cstdio>
#include <filesystem>

#include "InputTables.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_template OUTPUT\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const auto tmp = std::filesystem::path(out).concat(".new");
    try {
        std::filesystem::remove(tmp);
        vantry::BuildTemplateDatabase(tmp);
        std::filesystem::rename(tmp, out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_template: %s\n", e.what());
        return 1;
    }
    return 0;
}
