#pragma once
// cstool: a command-line tool for template libraries and formulas.
//
//   cstool print LIBRARY [--evaluate]      the header and every template (texts shown in
//                                          UTF-8); --evaluate first re-evaluates every
//                                          template at scale 1.0 with the defaults
//   cstool roundtrip INPUT OUTPUT          reads a library and writes it again; says whether
//                                          the output is byte-identical to the input
//   cstool new OUTPUT                      writes an empty library (10 bytes)
//   cstool eval FORMULA [NAME=VALUE ...]   substitutes the parameters (#NAME# in the
//                                          formula) and evaluates it
//
// Exit codes: 0 done, 1 the library or formula was refused, 2 wrong command line.

#include <ostream>
#include <string>
#include <vector>

namespace templates {

int RunCstTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace templates
