// A harness built with the ordinary compiler as a replay: every file named (a pattern such
// as "dir/*.png" is expanded), and every file in every folder named, through
// LLVMFuzzerTestOneInput once, in name order; a name that matches nothing is skipped. A harness that
// breaks, or an input that crashes it again, fails `make test` and `make asan` at once;
// the fuzzing itself is tools/fuzz/run.sh.
#include <glob.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        glob_t found{};
        if (glob(argv[i], 0, nullptr, &found) == 0) {
            for (std::size_t k = 0; k < found.gl_pathc; ++k) {
                std::error_code ec;
                const fs::path named = found.gl_pathv[k];
                if (fs::is_directory(named, ec)) {
                    for (const auto& entry : fs::directory_iterator(named, ec))
                        if (entry.is_regular_file(ec)) inputs.push_back(entry.path());
                } else if (fs::is_regular_file(named, ec)) {
                    inputs.push_back(named);
                }
            }
        }
        globfree(&found);
    }
    std::sort(inputs.begin(), inputs.end());
    if (inputs.empty()) {
        std::fprintf(stderr, "fuzz replay: no inputs\n");
        return 1;
    }
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    for (const fs::path& input : inputs) {
        std::ifstream in(input, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // An empty vector's data() may be null; libFuzzer never passes null.
        static const std::uint8_t nothing = 0;
        LLVMFuzzerTestOneInput(bytes.empty() ? &nothing : reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("fuzz replay: %zu inputs, none crashed\n", inputs.size());
    return 0;
}
