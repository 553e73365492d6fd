// Builds an example project: a copy of the template database with the example's SQL
// applied, written under a temporary name and renamed when complete.
//   make_example <template.mob> <example.sql> <project.vty>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "main/testsupport/ProjectFixture.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc != 4) {
        std::cerr << "usage: make_example <template.mob> <example.sql> <project.vty>\n";
        return 2;
    }
    const fs::path templateFile = argv[1], sqlFile = argv[2], project = argv[3];
    fs::path temp = project;
    temp += ".tmp";
    try {
        std::ifstream in(sqlFile, std::ios::binary);
        if (!in)
            throw std::runtime_error("cannot read " + sqlFile.string());
        std::ostringstream sql;
        sql << in.rdbuf();
        fs::create_directories(project.parent_path());
        fs::copy_file(templateFile, temp, fs::copy_options::overwrite_existing);
        vantry::testing::ExecSql(temp, sql.str());
        fs::rename(temp, project);
    } catch (const std::exception& e) {
        std::error_code ec;
        fs::remove(temp, ec);
        std::cerr << "make_example: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
