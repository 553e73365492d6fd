#pragma once
// Reading what an engine wrote: raw bytes, and the lines of a GBK file with CR LF ends.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Gbk.h"

namespace forsel::testfiles {

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The lines as UTF-8; a last line without CR LF, or a bare LF, fails the test.
inline std::vector<std::string> GbkLines(const std::filesystem::path& path) {
    const std::string bytes = ReadBytes(path);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << path << " does not end its last line with CR LF";
            break;
        }
        const std::string gbk = bytes.substr(start, end - start);
        EXPECT_EQ(gbk.find('\n'), std::string::npos) << "bare LF in " << path;
        lines.push_back(vantry::GbkToUtf8(gbk));
        start = end + 2;
    }
    return lines;
}

}  // namespace forsel::testfiles
