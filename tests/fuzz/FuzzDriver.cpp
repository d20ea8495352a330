// Runs a libFuzzer-style harness without libFuzzer, so that every build runs a short
// fuzz of each parser: first over each file of the seed corpus, then over mutations
// of the seeds made by a generator with a fixed seed, so every run tries the same
// inputs and a failure comes back on the next run.
//
//   fuzz_NAME [--mutations N] [--max-length BYTES] [--dict FILE] CORPUS_DIR_OR_FILE...
//
// An input that breaks the harness is written to NAME-failure.bin in the working
// directory; run the harness on that file alone to see it again.

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

// The input being tried, for the crash handler.
const std::string *currentInput = nullptr;
std::string failurePath;

void saveFailingInput(int signal)
{
    if (currentInput) {
        const int fd = ::open(failurePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            const ssize_t written = ::write(fd, currentInput->data(), currentInput->size());
            ::close(fd);
            static const char note[] = "fuzz: the failing input is in ";
            if (written >= 0 && ::write(STDERR_FILENO, note, sizeof note - 1) >= 0
                && ::write(STDERR_FILENO, failurePath.c_str(), failurePath.size()) >= 0)
                (void)!::write(STDERR_FILENO, "\n", 1);
        }
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// splitmix64: small, fast and the same on every platform (the standard library's
// distributions are not).
class Random {
public:
    explicit Random(uint64_t seed) : m_state(seed) {}
    uint64_t next()
    {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0 .. bound-1; bound > 0
    size_t below(size_t bound) { return size_t(next() % bound); }

private:
    uint64_t m_state;
};

std::string readFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The entries of a libFuzzer/AFL dictionary: one "quoted" token a line (a name= in
// front is allowed), with \\, \" and \xNN escapes.
std::vector<std::string> readDictionary(const std::filesystem::path &path)
{
    std::vector<std::string> tokens;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const size_t open = line.find('"');
        const size_t close = line.rfind('"');
        if (line.empty() || line[0] == '#' || open == std::string::npos || close <= open)
            continue;
        std::string token;
        for (size_t i = open + 1; i < close; ++i) {
            if (line[i] == '\\' && i + 1 < close) {
                if (line[i + 1] == 'x' && i + 3 < close) {
                    token += char(std::stoi(line.substr(i + 2, 2), nullptr, 16));
                    i += 3;
                } else {
                    token += line[++i];
                }
            } else {
                token += line[i];
            }
        }
        tokens.push_back(token);
    }
    return tokens;
}

class Mutator {
public:
    Mutator(std::vector<std::string> seeds, std::vector<std::string> tokens, size_t maxLength)
        : m_seeds(std::move(seeds)), m_tokens(std::move(tokens)), m_maxLength(maxLength)
    {
    }

    // A few random edits of data.
    void mutate(std::string &data)
    {
        const size_t edits = 1 + m_random.below(4);
        for (size_t i = 0; i < edits; ++i)
            edit(data);
        if (data.size() > m_maxLength)
            data.resize(m_maxLength);
    }

    const std::string &anySeed() { return m_seeds[m_random.below(m_seeds.size())]; }
    size_t below(size_t bound) { return m_random.below(bound); }

private:
    void edit(std::string &data)
    {
        static const char special[] = {'\0', '\n', '\r', ' ', '<', '>', '&', ';', '=', '[', ']', '"', '\'', '/',
                                       '\x7F', '\x80', '\xA1', '\xE6', '\xFE', '\xFF'};
        const size_t at = m_random.below(data.size() + 1);
        switch (m_random.below(10)) {
        case 0: // flip a bit
            if (!data.empty())
                data[at % data.size()] ^= char(1 << m_random.below(8));
            break;
        case 1: // any byte
            if (!data.empty())
                data[at % data.size()] = char(m_random.next());
            break;
        case 2: // a byte parsers care about
            data.insert(data.begin() + long(at), special[m_random.below(sizeof special)]);
            break;
        case 3: { // random bytes
            const size_t count = 1 + m_random.below(8);
            for (size_t i = 0; i < count; ++i)
                data.insert(data.begin() + long(at), char(m_random.next()));
            break;
        }
        case 4: // cut a stretch out
            if (!data.empty())
                data.erase(at % data.size(), 1 + m_random.below(std::min<size_t>(data.size() - at % data.size(), 16)));
            break;
        case 5: { // repeat a stretch
            if (data.empty())
                break;
            const size_t from = m_random.below(data.size());
            const std::string piece = data.substr(from, 1 + m_random.below(16));
            const size_t times = 1 + m_random.below(8);
            for (size_t i = 0; i < times; ++i)
                data.insert(at, piece);
            break;
        }
        case 6: // a dictionary token
        case 7:
            if (!m_tokens.empty())
                data.insert(at, m_tokens[m_random.below(m_tokens.size())]);
            break;
        case 8: { // splice in part of another seed
            const std::string &other = anySeed();
            if (other.empty())
                break;
            const size_t from = m_random.below(other.size());
            data.insert(at, other.substr(from, 1 + m_random.below(64)));
            break;
        }
        default: // swap two bytes
            if (data.size() > 1)
                std::swap(data[m_random.below(data.size())], data[m_random.below(data.size())]);
            break;
        }
    }

    std::vector<std::string> m_seeds;
    std::vector<std::string> m_tokens;
    size_t m_maxLength;
    Random m_random{0x5EED'F00D'2023ULL};
};

void run(const std::string &input)
{
    currentInput = &input;
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(input.data()), input.size());
    currentInput = nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    size_t mutations = 0;
    size_t maxLength = 4096;
    std::vector<std::string> tokens;
    std::vector<std::string> seeds;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--mutations" && i + 1 < argc) {
            mutations = std::stoul(argv[++i]);
        } else if (argument == "--max-length" && i + 1 < argc) {
            maxLength = std::stoul(argv[++i]);
        } else if (argument == "--dict" && i + 1 < argc) {
            tokens = readDictionary(argv[++i]);
        } else if (std::filesystem::is_directory(argument)) {
            std::vector<std::filesystem::path> files;
            for (const auto &entry : std::filesystem::directory_iterator(argument))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            std::sort(files.begin(), files.end()); // the same order on every file system
            for (const auto &file : files)
                seeds.push_back(readFile(file));
        } else if (std::filesystem::is_regular_file(argument)) {
            seeds.push_back(readFile(argument));
        } else {
            std::fprintf(stderr, "%s: no such corpus or option: %s\n", argv[0], argument.c_str());
            return 2;
        }
    }
    if (seeds.empty()) {
        std::fprintf(stderr, "usage: %s [--mutations N] [--max-length BYTES] [--dict FILE] CORPUS_DIR_OR_FILE...\n", argv[0]);
        return 2;
    }
    failurePath = std::filesystem::path(argv[0]).filename().string() + "-failure.bin";
    for (const int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        std::signal(signal, saveFailingInput);

    for (const std::string &seed : seeds)
        run(seed);
    Mutator mutator(seeds, tokens, maxLength);
    std::string input;
    for (size_t i = 0; i < mutations; ++i) {
        // Mostly build on the last input, so edits pile up; now and then start afresh.
        if (i % 8 == 0 || input.empty())
            input = mutator.anySeed();
        mutator.mutate(input);
        run(input);
    }
    std::printf("%zu seeds and %zu mutations passed\n", seeds.size(), mutations);
    return 0;
}
