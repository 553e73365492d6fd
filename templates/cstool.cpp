// cstool: prints, round-trips and creates template libraries and evaluates formulas.
#include <iostream>
#include <string>
#include <vector>

#include "templates/CstTool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return templates::RunCstTool(args, std::cout, std::cerr);
}
