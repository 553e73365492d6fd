// Armaton on a few hundred broken inputs made from the slab example with a fixed seed: the
// deck, input1.dat or DR cut short, a line duplicated or left out, bytes flipped, a value
// replaced by an extreme one. Whatever the input, the engine ends by itself within its CPU
// time with one of its own codes and without a sanitizer report; an input with a value
// outside the range its record declares never ends with success.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engines/common/DeckRecords.h"
#include "engines/common/ForceFileReader.h"
#include "main/testsupport/FuzzText.h"
#include "main/testsupport/ProjectFixture.h"
#include "platform/IniFile.h"
#include "rcengine/tests/SlabRun.h"

namespace {

namespace fs = std::filesystem;
namespace rules = engine::deck;
using armaton::testing::ReadBytes;
using vantry::testing::FuzzJoin;
using vantry::testing::FuzzLines;
using vantry::testing::TempDir;

constexpr unsigned kSeed = 37;
constexpr int kRuns = 240;
constexpr int kParallel = 4;
// CPU seconds a run may take; the slab example takes a fraction of one.
constexpr rlim_t kCpuSeconds = 20;

const char* const kExtremes[] = {
    "0",        "-1",     "1e30",    "-1e30", "2.1e9",  "2147483647", "-2147483648", "1e-30",
    "1e9",      "100000", "-100000", "nan",   "inf",    "1e38",       "3.4e38",      "65536",
    "99999999", "-0.001", "1e6",     "46341", "1.0e30", "-1.0e30",    "-0.0"};

enum InputFile { kDeck, kInput1, kForces };
const char* const kFileNames[] = {"input.dat", "input1.dat", "DR"};

bool Outside(const engine::DeckValueRule& rule, const std::string& text) {
    return vantry::testing::FuzzOutside(rule.low, rule.high, text);
}

// Whether value `field` (from 1) of deck line `line` lies outside a range the engine
// declares for it: the control, geometry and material records (lines 6 to 8 after five
// titles), and the chord and node widths of both section blocks of the slab deck.
bool DeckValueOutside(std::size_t line, std::size_t field, const std::string& text) {
    auto any = [&](std::initializer_list<const engine::DeckValueRule*> list) {
        for (const engine::DeckValueRule* rule : list)
            if (Outside(*rule, text))
                return true;
        return false;
    };
    const std::size_t i = field - 1;
    if (line == 6 && field <= rules::kControlRules.size())
        return any({&rules::kControlRules[i]});
    if (line == 7 && field <= rules::kGeometryRules.size())
        return any({&rules::kGeometryRules[i]});
    if (line == 8 && field <= rules::kMaterialRules.size())
        return any({&rules::kMaterialRules[i]});
    const bool chords = line == 13 || line == 14 || line == 26 || line == 27;
    if (chords && field <= 2)
        return any({&rules::kChordWidthRules[i], &rules::kRcChordWidthRules[i]});
    const bool widths = line == 19 || line == 20 || line == 32 || line == 33;
    if (widths && field <= 6)
        return any({&rules::kNodeWidthRule, &rules::kRcNodeWidthRule});
    return false;
}

struct FuzzInput {
    InputFile file = kDeck;
    std::string bytes;
    std::string what;           // the change, for the failure message
    bool outsideRange = false;  // a value set outside its declared range
    std::string refusedAt;      // for the impossible inputs below: the refusal's file and line
};

// Values of input1.dat the fuzzing found to end in success, each refused now naming its line:
// a stirrup area of 1005 cm², the stirrup strength the writer always writes as 195, and an
// overlap of 490 mm on the slab's h0 of 505 mm (a bent bar every 15 mm).
struct Impossible {
    std::size_t line;  // from 1
    const char* value;
};
constexpr Impossible kImpossible[] = {{8, "1005"}, {9, "1950"}, {7, "490"}};

FuzzInput ImpossibleInput1(const std::string& seed, const Impossible& c) {
    std::vector<std::string> lines = FuzzLines(seed);
    lines.at(c.line - 1) = std::string(c.value) + "\r\n";
    FuzzInput input;
    input.file = kInput1;
    input.bytes = FuzzJoin(lines);
    input.what = "impossible: input1.dat line " + std::to_string(c.line) + " = " + c.value;
    input.outsideRange = true;
    input.refusedAt = "input1.dat 第" + std::to_string(c.line) + "行: ";
    return input;
}

FuzzInput Mutate(InputFile file, const std::string& seed, int kind, std::mt19937& random) {
    auto pick = [&random](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    FuzzInput input;
    input.file = file;
    input.what = std::string(kFileNames[file]) + ": ";
    std::vector<std::string> lines = FuzzLines(seed);
    switch (kind) {
        case 0: {  // cut short anywhere
            const std::size_t at = pick(seed.size());
            input.bytes = seed.substr(0, at);
            input.what += "cut at byte " + std::to_string(at);
            return input;
        }
        case 1: {  // a line twice
            const std::size_t at = pick(lines.size());
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), lines[at]);
            input.what += "line " + std::to_string(at + 1) + " twice";
            break;
        }
        case 2: {  // a line left out
            const std::size_t at = pick(lines.size());
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
            input.what += "line " + std::to_string(at + 1) + " left out";
            break;
        }
        case 3: {  // a few bytes flipped
            input.bytes = seed;
            input.what += "bytes";
            for (int n = 0; n < 3; ++n) {
                const std::size_t at = pick(input.bytes.size());
                input.bytes[at] = static_cast<char>(pick(256));
                input.what += " " + std::to_string(at);
            }
            return input;
        }
        default: {  // one value extreme
            const std::string value = kExtremes[pick(std::size(kExtremes))];
            if (file == kInput1) {
                const std::size_t line = 2 + pick(7);  // lines 3 to 9: the numbers
                lines[line] = value + "\r\n";
                input.what += "line " + std::to_string(line + 1) + " = " + value;
                input.outsideRange = Outside(*rules::kRebarLines[line].rule, value);
                break;
            }
            if (file == kForces) {
                // A field of the layout four blanks and five F9.2 fields.
                const std::size_t line = pick(lines.size());
                const std::size_t field = pick(5);
                if (value.size() <= 9 && lines[line].size() >= 49) {
                    const std::string text = std::string(9 - value.size(), ' ') + value;
                    lines[line].replace(4 + 9 * field, 9, text);
                    const std::optional<float> read = engine::ParseF92(text);
                    // The engine compares in single precision, as it reads.
                    const engine::DeckValueRule& rule = rules::kRcForceRule;
                    input.outsideRange = !read || !(*read >= static_cast<float>(rule.low) &&
                                                    *read <= static_cast<float>(rule.high));
                }
                input.what += "line " + std::to_string(line + 1) + " field " +
                              std::to_string(field + 1) + " = " + value;
                break;
            }
            // Half of them in the records with declared ranges (lines 6 to 8 and the
            // widths), the others anywhere.
            const std::size_t ranged[] = {6, 7, 8, 13, 14, 19, 20, 26, 27, 32, 33};
            const std::size_t line =
                pick(2) == 0 ? ranged[pick(std::size(ranged))] - 1 : pick(lines.size());
            std::vector<std::string> fields;
            std::string text = lines[line];
            const std::string end = text.substr(text.find_first_of("\r\n"));
            text.erase(text.find_first_of("\r\n"));
            std::istringstream in(text);
            for (std::string f; std::getline(in, f, ',');)
                fields.push_back(f);
            if (fields.empty())
                fields.emplace_back();
            const std::size_t field = pick(fields.size());
            fields[field] = value;
            std::string joined;
            for (std::size_t i = 0; i < fields.size(); ++i)
                joined += (i ? "," : "") + fields[i];
            if (!text.empty() && text.back() == ',')
                joined += ",";
            lines[line] = joined + end;
            input.what += "line " + std::to_string(line + 1) + " value " +
                          std::to_string(field + 1) + " = " + value;
            input.outsideRange = DeckValueOutside(line + 1, field + 1, value);
            break;
        }
    }
    input.bytes = FuzzJoin(lines);
    return input;
}

struct RunResult {
    int status = -1;  // exit status, or -1 for a run ended by a signal
    int signal = 0;
    std::string err;
};

// Starts the engine in `work` with the configuration in `config`, its CPU time bounded, and
// its output in files of `work`.
pid_t Start(const fs::path& work, const fs::path& config) {
    const std::string program = std::string(LARKSPAN_BIN_DIR) + "/Armaton.dll";
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    // The child: only calls that are safe after fork until exec.
    if (::chdir(work.c_str()) != 0)
        ::_exit(120);
    const rlimit cpu{kCpuSeconds, kCpuSeconds};
    ::setrlimit(RLIMIT_CPU, &cpu);
    const int out = ::open("out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open("err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0)
        ::_exit(121);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    ::setenv("VANTRY_CONFIG_DIR", config.c_str(), 1);
    ::setenv("VANTRY_ENGINE_MESSAGES", "stdout", 1);
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(122);
}

TEST(ArmatonFuzz, BrokenInputsEndWithTheirOwnCodeAndNoSanitizerReport) {
    const fs::path data = ARMATON_ENGINEIO_DATA;
    const std::string seeds[] = {ReadBytes(data / "slab10.dat"),
                                 ReadBytes(data / "slab10_input1.dat"),
                                 armaton::testing::SlabForces()};
    for (const std::string& seed : seeds)
        ASSERT_GT(seed.size(), 30u);

    TempDir dir;
    // One project and configuration per run that may go at the same time.
    for (int slot = 0; slot < kParallel; ++slot) {
        const fs::path config = dir / ("config" + std::to_string(slot));
        const fs::path project = dir / ("p" + std::to_string(slot) + ".vty");
        fs::create_directories(config);
        fs::copy_file(fs::path(LARKSPAN_BIN_DIR) / "examples" / "slab10.vty", project);
        vantry::Registry(config / "registry.ini")
            .write("\\Software\\Vantry\\Current Database File", "1", project.string());
    }

    std::mt19937 random(kSeed);
    std::vector<FuzzInput> inputs;
    for (int i = 0; i < kRuns; ++i) {
        const auto file = static_cast<InputFile>(i % 3);
        inputs.push_back(Mutate(file, seeds[file], (i / 3) % 5, random));
    }
    for (const Impossible& c : kImpossible)
        inputs.push_back(ImpossibleInput1(seeds[kInput1], c));
    const int runs = static_cast<int>(inputs.size());
    for (int i = 0; i < runs; ++i) {
        const FuzzInput& input = inputs[static_cast<std::size_t>(i)];
        const fs::path work = dir / std::to_string(i);
        fs::create_directories(work);
        for (int f = kDeck; f <= kForces; ++f)
            std::ofstream(work / kFileNames[f], std::ios::binary)
                << (f == input.file ? input.bytes : seeds[f]);
    }

    std::vector<RunResult> results(static_cast<std::size_t>(runs));
    std::map<pid_t, std::pair<int, int>> running;  // pid: run, slot
    std::vector<bool> slotBusy(kParallel, false);
    int next = 0;
    while (next < runs || !running.empty()) {
        while (next < runs && static_cast<int>(running.size()) < kParallel) {
            int slot = 0;
            while (slotBusy[static_cast<std::size_t>(slot)])
                ++slot;
            const pid_t pid =
                Start(dir / std::to_string(next), dir / ("config" + std::to_string(slot)));
            ASSERT_GT(pid, 0);
            slotBusy[static_cast<std::size_t>(slot)] = true;
            running[pid] = {next++, slot};
        }
        int status = 0;
        const pid_t pid = ::waitpid(-1, &status, 0);
        ASSERT_GT(pid, 0);
        const auto [run, slot] = running.at(pid);
        running.erase(pid);
        slotBusy[static_cast<std::size_t>(slot)] = false;
        RunResult& r = results[static_cast<std::size_t>(run)];
        if (WIFEXITED(status))
            r.status = WEXITSTATUS(status);
        else if (WIFSIGNALED(status))
            r.signal = WTERMSIG(status);
    }

    int successes = 0;
    for (int i = 0; i < runs; ++i) {
        const FuzzInput& input = inputs[static_cast<std::size_t>(i)];
        const RunResult& r = results[static_cast<std::size_t>(i)];
        SCOPED_TRACE("run " + std::to_string(i) + ": " + input.what);
        const std::string err = ReadBytes(dir / std::to_string(i) / "err");
        // 232 is 1000, 2 a fault of the input, 3 a fault of the database; a signal (SIGXCPU
        // for a run out of CPU time) is a hang or a crash.
        EXPECT_TRUE(r.status == 232 || r.status == 2 || r.status == 3)
            << "status " << r.status << " signal " << r.signal << "\n"
            << err.substr(0, 2000);
        EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << err.substr(0, 4000);
        EXPECT_EQ(err.find("runtime error"), std::string::npos) << err.substr(0, 4000);
        if (input.outsideRange) {
            EXPECT_NE(r.status, 232) << "a value outside its range was accepted";
        }
        if (!input.refusedAt.empty()) {
            EXPECT_EQ(r.status, 2) << err;
            const std::string said = ReadBytes(dir / std::to_string(i) / "out") + err;
            EXPECT_NE(said.find(input.refusedAt), std::string::npos) << said;
        }
        if (r.status == 232)
            ++successes;
    }
    // Most changes break the input; some (a value still in range, a trailing line) do not.
    EXPECT_GT(successes, 0);
}

}  // namespace
