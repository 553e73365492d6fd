// A second program for the project file tests, to be killed while it works:
//   project_file_child copy <source> <target>   copies source over target again and again
//   project_file_child lock <project>           holds the project's lock; prints "locked"
// Both run until they are killed.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "main/project/ProjectFiles.h"
#include "main/project/ProjectLock.h"

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "copy") == 0) {
        std::puts("copying");
        std::fflush(stdout);
        for (;;)
            vantry::CopyProjectFile(argv[2], argv[3]);
    }
    if (argc == 3 && std::strcmp(argv[1], "lock") == 0) {
        const auto lock = vantry::LockProject(argv[2]);
        std::puts(lock ? "locked" : "busy");
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    std::fputs("usage: project_file_child copy <source> <target> | lock <project>\n", stderr);
    return 2;
}
