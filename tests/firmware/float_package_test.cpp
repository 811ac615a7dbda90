// The floating-point package of BASIC 14K, run on the emulated processor: the
// bench program tests/firmware/float/harness.asm executes a table of
// operations written by the test and leaves one result record for each. The
// arithmetic is checked bit for bit against an exact model of rounding to
// nearest (ties to even), the functions against the host's libm.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shell_command.h"

namespace {

namespace fs = std::filesystem;

using Packed = std::vector<uint8_t>; // 5 bytes

enum Op : uint8_t {
    OP_ADD = 1,
    OP_SUB,
    OP_MUL,
    OP_DIV,
    OP_CMP,
    OP_INT,
    OP_FIX,
    OP_FIXU,
    OP_FLOATD,
    OP_FLOATU,
    OP_FIN,
    OP_FOUT,
    OP_SQR,
    OP_SIN,
    OP_COS,
    OP_TAN,
    OP_ATN,
    OP_EXP,
    OP_LOG,
    OP_POW,
    OP_RND,
    OP_NEG,
    OP_ABS,
    OP_SGN,
    OP_ADDX,
    OP_MULX,
    OP_MOVE,
    OP_NOP,
    OP_SUBX,
    OP_DIVX,
};

// Error codes the bench defines for the package.
constexpr int NO_ERROR = 0xFF;
constexpr int ERR_OVERFLOW = 0x0A;
constexpr int ERR_DIV_ZERO = 0x0B;
constexpr int ERR_ILLEGAL_QTY = 0x0C;

constexpr int RECORD = 32;
constexpr int BATCH = 120; // records per run: input $3000.., output $5000..

struct Request {
    uint8_t op;
    Packed a, b;
    std::string text;
    uint16_t d = 0; // replaces b for the integer conversions
};

struct Result {
    Packed value;
    uint16_t d;
    uint8_t cc;
    uint8_t ext;
    int error;
    int used; // characters consumed by FIN
    std::string text;
};

// --- the 5-byte format on the host ---

struct Unpacked {
    bool negative;
    int exponent; // excess 128, 0 = zero
    uint32_t mantissa;
};

Packed make_packed(bool negative, int exponent, uint32_t mantissa)
{
    if (exponent == 0) return Packed(5, 0);
    return {static_cast<uint8_t>(exponent),
            static_cast<uint8_t>(((mantissa >> 24) & 0x7F) | (negative ? 0x80 : 0)),
            static_cast<uint8_t>(mantissa >> 16), static_cast<uint8_t>(mantissa >> 8),
            static_cast<uint8_t>(mantissa)};
}

Unpacked unpack(const Packed& p)
{
    if (p[0] == 0) return {false, 0, 0};
    uint32_t m = (static_cast<uint32_t>(p[1] | 0x80) << 24) | (p[2] << 16) | (p[3] << 8) | p[4];
    return {(p[1] & 0x80) != 0, p[0], m};
}

double to_double(const Packed& p)
{
    Unpacked u = unpack(p);
    if (u.exponent == 0) return 0.0;
    double v = std::ldexp(static_cast<double>(u.mantissa), u.exponent - 128 - 32);
    return u.negative ? -v : v;
}

// Rounds sign * mantissa * 2^shift to the format; overflow sets *overflow.
Packed round_exact(bool negative, unsigned __int128 mantissa, int shift, bool* overflow)
{
    *overflow = false;
    if (mantissa == 0) return Packed(5, 0);
    int top = 127;
    while (!((mantissa >> top) & 1))
        --top;
    if (top > 31) {
        int drop = top - 31;
        unsigned __int128 kept = mantissa >> drop;
        unsigned __int128 rest = mantissa - (kept << drop);
        unsigned __int128 half = static_cast<unsigned __int128>(1) << (drop - 1);
        if (rest > half || (rest == half && (kept & 1))) ++kept;
        if (kept >> 32) {
            kept >>= 1;
            ++drop;
        }
        mantissa = kept;
        shift += drop;
    } else {
        mantissa <<= 31 - top;
        shift -= 31 - top;
    }
    int exponent = shift + 32 + 128;
    if (exponent > 255) {
        *overflow = true;
        return Packed(5, 0);
    }
    if (exponent < 1) return Packed(5, 0);
    return make_packed(negative, exponent, static_cast<uint32_t>(mantissa));
}

Packed from_double(double v)
{
    if (v == 0) return Packed(5, 0);
    int e;
    double m = std::frexp(std::fabs(v), &e); // v = m * 2^e, m in [0.5, 1)
    // 53 bits of m, rounded once to 32.
    auto bits = static_cast<unsigned __int128>(std::ldexp(m, 53));
    bool overflow;
    return round_exact(v < 0, bits, e - 53, &overflow);
}

// The exact result of a op b, rounded once.
Packed exact_arithmetic(Op op, const Packed& pa, const Packed& pb, bool* overflow)
{
    using U = unsigned __int128;
    *overflow = false;
    Unpacked a = unpack(pa), b = unpack(pb);
    if (op == OP_SUB) b.negative = !b.negative;
    if (op == OP_ADD || op == OP_SUB) {
        if (b.exponent == 0) return pa;
        if (a.exponent == 0) return make_packed(b.negative, b.exponent, b.mantissa);
        if (a.exponent < b.exponent) std::swap(a, b);
        int gap = a.exponent - b.exponent;
        U big = static_cast<U>(a.mantissa) << 64;
        U small = static_cast<U>(b.mantissa) << 64;
        if (gap >= 100) {
            small = 1; // below every bit: only the sticky effect remains
        } else if (gap > 0) {
            U lost = small & ((static_cast<U>(1) << gap) - 1);
            small >>= gap;
            if (lost) small |= 1;
        }
        int shift = a.exponent - 128 - 32 - 64;
        if (a.negative == b.negative) return round_exact(a.negative, big + small, shift, overflow);
        if (big >= small) return round_exact(a.negative, big - small, shift, overflow);
        return round_exact(b.negative, small - big, shift, overflow);
    }
    if (a.exponent == 0 || b.exponent == 0) return Packed(5, 0);
    bool negative = a.negative != b.negative;
    if (op == OP_MUL)
        return round_exact(negative, static_cast<U>(a.mantissa) * b.mantissa,
                           a.exponent + b.exponent - 256 - 64, overflow);
    U dividend = static_cast<U>(a.mantissa) << 64;
    U quotient = dividend / b.mantissa;
    U remainder = dividend % b.mantissa;
    quotient = (quotient << 1) | (remainder ? 1 : 0); // sticky bit below
    return round_exact(negative, quotient, a.exponent - b.exponent - 64 - 1, overflow);
}

// --- running the bench ---

std::string read_all(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string hex(const Packed& p)
{
    char s[16];
    std::snprintf(s, sizeof s, "%02X%02X%02X%02X%02X", p[0], p[1], p[2], p[3], p[4]);
    return s;
}

Packed P(double v)
{
    return from_double(v);
}

// An operation whose result is exact: the package must give exactly that number.
struct ExactCase {
    Op op;
    double a, b, result;
};

class FloatBench : public ::testing::Test {
  protected:
    static fs::path dir;

    static void SetUpTestSuite()
    {
        dir = fs::temp_directory_path() / ("kx_float_" + std::to_string(getpid()));
        fs::create_directories(dir);
        std::string command = std::string("\"") + KX_ASM_PATH + "\" -o \"" +
                              (dir / "bench.bin").string() + "\" --range 1000-2FFF \"" +
                              KX_SOURCE_DIR + "/tests/firmware/float/harness.asm\" 2>\"" +
                              (dir / "asm.txt").string() + "\"";
        int status = run_shell(command);
        ASSERT_EQ(status, 0) << read_all(dir / "asm.txt");
    }

    static void TearDownTestSuite()
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    static std::vector<Result> run(const std::vector<Request>& requests)
    {
        std::vector<Result> results;
        for (size_t first = 0; first < requests.size(); first += BATCH) {
            size_t count = std::min<size_t>(BATCH, requests.size() - first);
            std::vector<Result> part = run_batch(&requests[first], count);
            results.insert(results.end(), part.begin(), part.end());
        }
        return results;
    }

    // One request per case, made by `make`; `check` sees each case with its
    // result and its place in the table.
    template <typename Cases, typename Make, typename Check>
    static void run_cases(const Cases& cases, Make make, Check check)
    {
        std::vector<Request> requests;
        for (const auto& c : cases)
            requests.push_back(make(c));
        const std::vector<Result> results = run(requests);
        ASSERT_EQ(results.size(), requests.size());
        size_t i = 0;
        for (const auto& c : cases) {
            check(c, results[i], i);
            ++i;
        }
    }

    template <size_t N> static void expect_exact(const ExactCase (&cases)[N])
    {
        run_cases(
            cases,
            [](const ExactCase& c) {
                return Request{c.op, P(c.a), P(c.b), ""};
            },
            [](const ExactCase& c, const Result& r, size_t i) {
                EXPECT_EQ(hex(r.value), hex(P(c.result))) << "case " << i;
            });
    }

    static std::vector<Result> run_batch(const Request* requests, size_t count)
    {
        std::vector<uint8_t> input(count * RECORD + 1, 0);
        for (size_t i = 0; i < count; i++) {
            uint8_t* r = &input[i * RECORD];
            const Request& q = requests[i];
            r[0] = q.op;
            Packed a = q.a.empty() ? Packed(5, 0) : q.a;
            Packed b = q.b.empty() ? Packed(5, 0) : q.b;
            std::copy(a.begin(), a.end(), r + 1);
            std::copy(b.begin(), b.end(), r + 6);
            if (q.op == OP_FLOATD || q.op == OP_FLOATU) {
                r[6] = static_cast<uint8_t>(q.d >> 8);
                r[7] = static_cast<uint8_t>(q.d);
            }
            std::copy(q.text.begin(), q.text.end(), r + 16);
        }
        {
            std::ofstream out(dir / "input.bin", std::ios::binary);
            out.write(reinterpret_cast<const char*>(input.data()),
                      static_cast<std::streamsize>(input.size()));
        }
        char range[32];
        std::snprintf(range, sizeof range, "5000-%04X", 0x5000 + static_cast<int>(count) * RECORD);
        std::string command = std::string("\"") + KX_RUN_PATH + "\" --basic 14k --load \"" +
                              (dir / "bench.bin").string() + "@1000\" --load \"" +
                              (dir / "input.bin").string() +
                              "@3000\" --go 1000 --cycles 30000000 --dump " + range + " >\"" +
                              (dir / "dump.txt").string() + "\" 2>&1";
        EXPECT_EQ(run_shell(command), 0);
        std::string output = read_all(dir / "dump.txt");
        EXPECT_EQ(output.find("warning"), std::string::npos) << output.substr(0, 200);
        std::vector<uint8_t> memory;
        std::istringstream dump(output);
        std::string line;
        while (std::getline(dump, line)) {
            if (line.size() < 5 || line[4] != ':') continue;
            std::istringstream bytes(line.substr(5));
            unsigned value;
            while (bytes >> std::hex >> value)
                memory.push_back(static_cast<uint8_t>(value));
        }
        std::vector<Result> results;
        if (memory.size() < count * RECORD + 1 || memory[count * RECORD] != 0xAA) {
            ADD_FAILURE() << "the bench did not finish its table";
            return std::vector<Result>(count, Result{Packed(5, 0), 0, 0, 0, -1, 0, ""});
        }
        for (size_t i = 0; i < count; i++) {
            const uint8_t* r = &memory[i * RECORD];
            Result res;
            res.value.assign(r, r + 5);
            res.d = static_cast<uint16_t>((r[5] << 8) | r[6]);
            res.cc = r[7];
            res.ext = r[8];
            res.error = r[9];
            res.used = static_cast<int16_t>((r[10] << 8) | r[11]);
            for (int k = 16; k < RECORD && r[k]; k++)
                res.text += static_cast<char>(r[k]);
            results.push_back(res);
        }
        return results;
    }
};

fs::path FloatBench::dir;

// Deterministic operands: random mantissas, some with many low zero bits (so
// that exact results and ties occur), exponents mostly close together.
struct Operands {
    uint32_t state = 12345;
    uint32_t next()
    {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    }
    Packed any()
    {
        uint32_t m = (next() << 16) ^ next() ^ (next() << 28);
        m |= 0x80000000u;
        if (next() % 3 == 0) m &= ~((1u << (next() % 32)) - 1);
        int e = next() % 4 ? 128 + static_cast<int>(next() % 11) - 5
                           : 8 + static_cast<int>(next() % 240);
        return make_packed(next() & 1, e, m);
    }
};

TEST_F(FloatBench, ArithmeticIsCorrectlyRounded)
{
    std::vector<std::pair<Packed, Packed>> pairs = {
        {P(1), P(1)},
        {P(1), P(-1)},
        {P(0), P(3)},
        {P(3), P(0)},
        {P(0.1), P(0.2)},
        {P(1.0 / 3), P(3)},
        {P(1e9), P(1e-9)},
        {P(1), make_packed(false, 129 - 32, 0x80000000u)}, // 1 + 2^-32: a tie
        {P(1), make_packed(false, 129 - 32, 0x80000001u)}, // just above the tie
        {P(1), make_packed(true, 129 - 33, 0x80000000u)},  // 1 - 2^-33: tie below 1
        {P(1), make_packed(false, 129 - 45, 0xFFFFFFFFu)}, // far below: sticky only
        {P(1), make_packed(true, 129 - 45, 0xFFFFFFFFu)},
        {make_packed(true, 129 - 45, 0xFFFFFFFFu), P(1)}, // the same, the small one in FAC
        {make_packed(false, 129 - 33, 0x80000000u), P(-1)},
        {make_packed(false, 129, 0xFFFFFFFFu), make_packed(false, 129 - 32, 0x80000000u)},
        {make_packed(false, 140, 0x80000001u), make_packed(true, 140, 0x80000000u)},
        {make_packed(false, 160, 0xFFFFFFFFu), make_packed(false, 160, 0xFFFFFFFFu)},
        {make_packed(false, 1, 0x80000000u), make_packed(false, 1, 0x80000000u)}, // underflow
        {P(777), P(3)}, // divisors with a short mantissa take their own loops
        {P(-1), P(7)},
        {P(1e9), P(0.25)}, // a power of two: the shortcut
        {P(500), P(3.7)},  // aligned by 7 places
        {P(1), P(-1.5)},   // the larger one in ARG: the difference negated
    };
    Operands gen;
    for (int i = 0; i < 500; i++) {
        Packed a = gen.any(), b = gen.any();
        if (i % 4 == 0)
            b = make_packed(gen.next() & 1, unpack(a).exponent,
                            unpack(a).mantissa ^ (gen.next() & 0x3FF));
        pairs.push_back({a, b});
    }
    std::vector<Request> requests;
    std::vector<Packed> expected;
    for (const auto& [a, b] : pairs) {
        for (Op op : {OP_ADD, OP_SUB, OP_MUL, OP_DIV}) {
            bool overflow;
            if (op == OP_DIV && b[0] == 0) continue;
            Packed want = exact_arithmetic(op, a, b, &overflow);
            if (overflow) continue;
            requests.push_back({op, a, b, ""});
            expected.push_back(want);
        }
    }
    std::vector<Result> results = run(requests);
    int failures = 0;
    for (size_t i = 0; i < results.size() && failures < 10; i++) {
        const Result& r = results[i];
        bool ok = r.value == expected[i] && r.error == NO_ERROR && r.ext == 0;
        if (!ok) ++failures;
        EXPECT_TRUE(ok) << "op " << int(requests[i].op) << " " << hex(requests[i].a) << " "
                        << hex(requests[i].b) << ": got " << hex(r.value) << " error " << r.error
                        << ", expected " << hex(expected[i]);
    }
}

// The forms that take ARG from memory at X, and the moves between FAC and ARG
// (FAC to ARG, FAC cleared, ARG back).
TEST_F(FloatBench, OperandAtXAndMoves)
{
    const ExactCase cases[] = {
        {OP_ADDX, 1.5, 2.25, 3.75}, {OP_SUBX, 1.5, 2.25, -0.75},  {OP_MULX, 1.5, -2.25, -3.375},
        {OP_DIVX, 1.5, 0.25, 6},    {OP_MOVE, -7.125, 0, -7.125}, {OP_MOVE, 0, 5, 0},
    };
    expect_exact(cases);
}

TEST_F(FloatBench, ArithmeticReportsOverflowAndDivisionByZero)
{
    Packed big = make_packed(false, 255, 0xF0000000u);
    struct Case {
        Op op;
        Packed a, b;
        int error;
    } cases[] = {
        {OP_MUL, big, P(2), ERR_OVERFLOW},
        {OP_ADD, big, big, ERR_OVERFLOW},
        {OP_SUB, big, make_packed(true, 255, 0x80000000u), ERR_OVERFLOW},
        {OP_DIV, big, P(0.5), ERR_OVERFLOW},
        {OP_DIV, P(1), P(0), ERR_DIV_ZERO},
        {OP_DIV, P(0), P(0), ERR_DIV_ZERO},
        {OP_MUL, P(1e-30), P(1e-30), NO_ERROR}, // underflow: 0
        {OP_DIV, P(1e-30), P(1e30), NO_ERROR},
    };
    run_cases(
        cases,
        [](const Case& c) {
            return Request{c.op, c.a, c.b, ""};
        },
        [](const Case& c, const Result& r, size_t i) {
            EXPECT_EQ(r.error, c.error) << "case " << i;
            if (c.error == NO_ERROR) {
                EXPECT_EQ(r.value[0], 0) << "case " << i;
            }
        });
}

TEST_F(FloatBench, CompareOrdersNumbers)
{
    std::vector<double> values = {0, 1, -1, 0.5, -0.5, 3, -3, 1 + std::ldexp(1.0, -31), 1e30};
    std::vector<Request> requests;
    for (double a : values)
        for (double b : values)
            requests.push_back({OP_CMP, P(a), P(b), ""});
    std::vector<Result> results = run(requests);
    for (size_t i = 0; i < results.size(); i++) {
        double a = values[i / values.size()], b = values[i % values.size()];
        int want = (a > b) - (a < b);
        int got = static_cast<int8_t>(results[i].d >> 8);
        uint8_t flags = static_cast<uint8_t>(results[i].d);
        EXPECT_EQ(got, want) << a << " vs " << b;
        EXPECT_EQ((flags & 0x08) != 0, want < 0) << a << " vs " << b << ": N";
        EXPECT_EQ((flags & 0x04) != 0, want == 0) << a << " vs " << b << ": Z";
    }
}

TEST_F(FloatBench, IntegerConversions)
{
    struct Case {
        Op op;
        double in;
        double out; // FAC for INT and the FLOATs, D for the FIXes
        bool carry = false;
    } cases[] = {
        {OP_INT, 2.5, 2},
        {OP_INT, -2.5, -3},
        {OP_INT, 0.5, 0},
        {OP_INT, -0.5, -1},
        {OP_INT, -3, -3},
        {OP_INT, 12345678.9, 12345678},
        {OP_INT, -2147483649.5, -2147483650},
        {OP_INT, 1e20, 1e20},
        {OP_INT, 0, 0},
        {OP_FIX, 32767.9, 32767},
        {OP_FIX, -32768.9, -32768},
        {OP_FIX, -0.7, 0},
        {OP_FIX, 32768, 0, true},
        {OP_FIX, -32769, 0, true},
        {OP_FIX, 1e10, 0, true},
        {OP_FIXU, 65535.5, 65535},
        {OP_FIXU, 40000, 40000},
        {OP_FIXU, -0.5, 0},
        {OP_FIXU, 65536, 0, true},
        {OP_FIXU, -1, 0, true},
        {OP_FLOATD, -32768, -32768},
        {OP_FLOATD, -1, -1},
        {OP_FLOATD, 0, 0},
        {OP_FLOATD, 12345, 12345},
        {OP_FLOATU, 65535, 65535},
        {OP_FLOATU, 32768, 32768},
    };
    run_cases(
        cases,
        [](const Case& c) {
            Request q{c.op, P(c.in), {}, ""};
            if (c.op == OP_FLOATD || c.op == OP_FLOATU)
                q.d = static_cast<uint16_t>(static_cast<int32_t>(c.in));
            return q;
        },
        [](const Case& c, const Result& r, size_t) {
            if (c.op == OP_FIX || c.op == OP_FIXU) {
                EXPECT_EQ((r.cc & 1) != 0, c.carry) << "fix of " << c.in;
                if (!c.carry) {
                    EXPECT_EQ(r.d, static_cast<uint16_t>(static_cast<int32_t>(c.out)))
                        << "fix of " << c.in;
                }
            } else {
                EXPECT_EQ(hex(r.value), hex(P(c.out))) << "op " << int(c.op) << " of " << c.in;
            }
        });
}

TEST_F(FloatBench, SignOperations)
{
    std::vector<Request> requests;
    for (double v : {3.5, -3.5, 0.0})
        for (Op op : {OP_NEG, OP_ABS, OP_SGN})
            requests.push_back({op, P(v), {}, ""});
    std::vector<Result> results = run(requests);
    double expected[] = {-3.5, 3.5, 1, 3.5, 3.5, -1, 0, 0, 0};
    for (size_t i = 0; i < results.size(); i++)
        EXPECT_EQ(hex(results[i].value), hex(P(expected[i]))) << "case " << i;
}

TEST_F(FloatBench, FoutPrintsAsBasicDoes)
{
    struct Case {
        Packed value;
        const char* text;
    } cases[] = {
        {P(1.0 / 3), " .333333333"},
        {P(100), " 100"},
        {P(1e9), " 1E+09"},
        {P(123456789), " 123456789"},
        {P(-0.001), "-1E-03"},
        {P(1024), " 1024"},
        {P(0), " 0"},
        {P(-1), "-1"},
        {P(0.5), " .5"},
        {P(0.01), " .01"},
        {P(-0.0123), "-.0123"},
        {P(999999999), " 999999999"},
        {P(999999999.6), " 1E+09"},
        {P(12345678901.0), " 1.23456789E+10"},
        {P(1e-5), " 1E-05"},
        {P(3.14159265), " 3.14159265"},
        {P(2147483648.0), " 2.14748365E+09"},
        {P(-12.5), "-12.5"},
        {P(1e38), " 1E+38"},
        {P(1e-38), " 1E-38"},
        {P(100000), " 100000"},
        {P(0.1 + 0.2), " .3"},
        {P(1000), " 1000"},
        {P(0.1), " .1"},
        {P(99999999.9), " 99999999.9"},
        {P(9.999999996e20), " 1E+21"},
        {P(9.99999999e20), " 9.99999999E+20"},
        {P(0.0999999999), " .0999999999"},
        {make_packed(false, 255, 0xFFFFFFFFu), " 1.70141183E+38"},
        {make_packed(false, 1, 0x80000000u), " 2.93873588E-39"},
    };
    run_cases(
        cases,
        [](const Case& c) {
            return Request{OP_FOUT, c.value, {}, ""};
        },
        [](const Case& c, const Result& r, size_t) { EXPECT_EQ(r.text, c.text) << hex(c.value); });
}

TEST_F(FloatBench, FinParsesNumbers)
{
    struct Case {
        const char* text;
        double value;
        int used;
        bool none = false;
    } cases[] = {
        {"1", 1, 1},
        {"0", 0, 1},
        {".5", 0.5, 2},
        {"12.", 12, 3},
        {"3.14159265", 3.14159265, 10},
        {"1E9", 1e9, 3},
        {"1.5E-3", 1.5e-3, 6},
        {"2E+3", 2000, 4},
        {"2.5E:", 2.5, 3}, // no exponent digit: E left
        {"7E+X", 7, 1},
        {"1.2.3", 1.2, 3},
        {"123456789", 123456789, 9},
        {"4294967295", 4294967295.0, 10}, // beyond the kept digits: rounded
        {"12345678901234", 12345678901234.0, 14},
        {"0.000001", 1e-6, 8},
        {"1E-45", 0, 5},
        {"A", 0, 0, true},
        {".", 0, 0, true},
    };
    run_cases(
        cases,
        [](const Case& c) {
            return Request{OP_FIN, {}, {}, c.text};
        },
        [](const Case& c, const Result& r, size_t) {
            EXPECT_EQ((r.cc & 1) != 0, c.none) << c.text;
            EXPECT_EQ(r.used, c.used) << c.text;
            double got = to_double(r.value);
            EXPECT_LE(std::fabs(got - c.value), std::fabs(c.value) * 2.4e-10) << c.text;
        });
}

// Every number of up to 9 digits comes back from FIN and FOUT as it was typed,
// at every decimal exponent.
TEST_F(FloatBench, FinReadsFoutBack)
{
    std::vector<std::string> texts = {" .1",         " .2",         " .3",
                                      " .7",         " 1.1",        " 99.99",
                                      " 3E-39",      " 1.7E+38",    " 9.99999999E+37",
                                      " 1.00000001", " 9.99999999", " 4.29496729E+09"};
    Operands gen;
    for (int e = -38; e <= 37; e++) {
        uint32_t digits = 100000000 + gen.next() % 900000000;
        char text[32];
        std::snprintf(text, sizeof text, " %u.%08uE%+03d", digits / 100000000, digits % 100000000,
                      e);
        std::string t = text;
        // as FOUT writes it: trailing zeros go, and fixed notation in its range
        double value = std::strtod(text, nullptr);
        if (e >= -2 && e <= 8) {
            std::snprintf(text, sizeof text, " %.9g", value);
            t = text;
            if (t.find('.') != std::string::npos) {
                while (t.back() == '0')
                    t.pop_back();
            }
            if (t.compare(0, 3, " 0.") == 0) t = " ." + t.substr(3);
        } else {
            size_t epos = t.find('E');
            std::string mant = t.substr(0, epos);
            while (mant.back() == '0')
                mant.pop_back();
            if (mant.back() == '.') mant.pop_back();
            t = mant + t.substr(epos);
        }
        texts.push_back(t);
    }
    std::vector<Request> parse;
    for (const std::string& t : texts)
        parse.push_back({OP_FIN, {}, {}, t.substr(1)});
    std::vector<Result> parsed = run(parse);
    std::vector<Request> print;
    for (const Result& r : parsed)
        print.push_back({OP_FOUT, r.value, {}, ""});
    std::vector<Result> printed = run(print);
    for (size_t i = 0; i < texts.size(); i++)
        EXPECT_EQ(printed[i].text, texts[i]) << hex(parsed[i].value);
}

TEST_F(FloatBench, FunctionsAreAccurate)
{
    struct Case {
        Op op;
        double (*f)(double);
        std::vector<double> x;
    } cases[] = {
        {OP_SQR, std::sqrt, {1, 2, 4, 0.25, 10, 1e10, 1e-10, 123.456, 0.999, 1e38, 3e-39}},
        {OP_SIN, std::sin, {0.5, 1, 1.5, 2, 3, -1, -2.5, 10, 100, 400, 1e-3, 1e-7}},
        {OP_COS, std::cos, {0, 0.5, 1, 2, 3, -1, 10, 100, 400, 1e-3}},
        {OP_TAN, std::tan, {0.5, 1, -1, 1.5, 1e-3, 3, 10}},
        {OP_ATN, std::atan, {0.1, 0.25, 0.27, 0.3, 0.5, 0.577, 1, 1.5, 3.7, 1e6, -1, -0.3, 1e-6}},
        {OP_EXP, std::exp, {1, -1, 0.5, 2, 10, -10, 50, -50, 88, -88, 1e-3, 0.34, -0.35}},
        {OP_LOG, std::log, {2, 0.5, 10, 1.0001, 0.9999, 1e-30, 1e30, 0.7071, 0.7072, 1.414, 100}},
    };
    std::vector<Request> requests;
    std::vector<double> inputs, expected;
    std::vector<const char*> names;
    const char* op_names[] = {"SQR", "SIN", "COS", "TAN", "ATN", "EXP", "LOG"};
    for (const Case& c : cases) {
        for (double x : c.x) {
            Packed in = P(x);
            requests.push_back({c.op, in, {}, ""});
            inputs.push_back(to_double(in));
            expected.push_back(c.f(to_double(in)));
            names.push_back(op_names[c.op - OP_SQR]);
        }
    }
    std::vector<Result> results = run(requests);
    for (size_t i = 0; i < results.size(); i++) {
        double got = to_double(results[i].value);
        EXPECT_EQ(results[i].error, NO_ERROR) << names[i] << "(" << inputs[i] << ")";
        EXPECT_LE(std::fabs(got - expected[i]), 5e-9 * std::fabs(expected[i]))
            << names[i] << "(" << inputs[i] << ") = " << got << ", expected " << expected[i];
    }
}

TEST_F(FloatBench, FunctionsOfExactValues)
{
    const ExactCase cases[] = {
        {OP_SQR, 0, 0, 0}, {OP_SIN, 0, 0, 0}, {OP_COS, 0, 0, 1},    {OP_EXP, 0, 0, 1},
        {OP_LOG, 1, 0, 0}, {OP_ATN, 0, 0, 0}, {OP_EXP, -200, 0, 0}, {OP_SQR, 16, 0, 4},
    };
    expect_exact(cases);
}

// Integer exponents go by repeated squaring, so exact results stay exact.
TEST_F(FloatBench, PowersWithIntegerExponentsAreExact)
{
    struct Case {
        double x, y;
        Packed result;
    } cases[] = {
        {2, 10, P(1024)},       {-2, 3, P(-8)},
        {-2, 2, P(4)},          {3, 0, P(1)},
        {0, 0, P(1)},           {0, 5, P(0)},
        {2, -2, P(0.25)},       {-3, -3, {}},
        {7, 11, P(1977326743)}, {1.5, 2, P(2.25)},
        {-1, 40001, P(-1)}, // beyond 16 bits: the parity still gives the sign
        {-1, 40000, P(1)},      {-1, 2147483649.0, P(-1)},
        {10, 9, P(1e9)},
    };
    bool overflow;
    cases[7].result = exact_arithmetic(OP_DIV, P(1), P(-27), &overflow);
    run_cases(
        cases,
        [](const Case& c) {
            return Request{OP_POW, P(c.x), P(c.y), ""};
        },
        [](const Case& c, const Result& r, size_t) {
            EXPECT_EQ(hex(r.value), hex(c.result)) << c.x << "^" << c.y;
        });
}

// A negative integer exponent whose positive power would leave the range:
// 10^-38 and 2^-126 are numbers, 2^-200 underflows to 0, 0.5^-200 overflows.
TEST_F(FloatBench, NegativePowersNearTheEndsOfTheRange)
{
    struct Case {
        double x, y;
        int error;
    } cases[] = {
        {2, -126, NO_ERROR},       {-4, -63, NO_ERROR},       {10, -38, NO_ERROR},
        {10, -37, NO_ERROR},       {-3, -80, NO_ERROR},       {1e-20, -1, NO_ERROR},
        {0.5, -126, NO_ERROR},     {2, -200, NO_ERROR},       {10, -50, NO_ERROR},
        {0.5, -200, ERR_OVERFLOW}, {0.5, -128, ERR_OVERFLOW},
    };
    run_cases(
        cases,
        [](const Case& c) {
            return Request{OP_POW, P(c.x), P(c.y), ""};
        },
        [](const Case& c, const Result& r, size_t) {
            EXPECT_EQ(r.error, c.error) << c.x << "^" << c.y;
            if (c.error != NO_ERROR) return;
            const double want = std::pow(to_double(P(c.x)), c.y);
            if (std::fabs(want) < 2.9e-39) {
                EXPECT_EQ(to_double(r.value), 0) << c.x << "^" << c.y;
                return;
            }
            EXPECT_LE(std::fabs(to_double(r.value) - want), 3e-9 * std::fabs(want))
                << c.x << "^" << c.y << " = " << to_double(r.value);
        });
}

TEST_F(FloatBench, PowersWithFractionalExponents)
{
    std::vector<std::pair<double, double>> cases = {
        {2, 0.5}, {1.5, 2.5}, {100, -0.25}, {10, 37.5}, {0.3, 7.7}};
    using Powers = std::pair<double, double>;
    run_cases(
        cases,
        [](const Powers& c) {
            return Request{OP_POW, P(c.first), P(c.second), ""};
        },
        [](const Powers& c, const Result& r, size_t) {
            double x = to_double(P(c.first)), y = to_double(P(c.second));
            double want = std::pow(x, y);
            EXPECT_LE(std::fabs(to_double(r.value) - want), 1e-8 * want) << x << "^" << y;
        });
}

TEST_F(FloatBench, FunctionErrors)
{
    struct Case {
        Op op;
        double a, b;
        int error;
    } cases[] = {
        {OP_LOG, 0, 0, ERR_ILLEGAL_QTY},  {OP_LOG, -1, 0, ERR_ILLEGAL_QTY},
        {OP_SQR, -4, 0, ERR_ILLEGAL_QTY}, {OP_POW, -8, 1.0 / 3, ERR_ILLEGAL_QTY},
        {OP_POW, 0, -1, ERR_DIV_ZERO},    {OP_POW, 0, -0.5, ERR_DIV_ZERO},
        {OP_EXP, 89, 0, ERR_OVERFLOW},    {OP_EXP, 1000, 0, ERR_OVERFLOW},
        {OP_POW, 10, 39, ERR_OVERFLOW},   {OP_POW, 2, 127, ERR_OVERFLOW},
    };
    run_cases(
        cases,
        [](const Case& c) {
            return Request{c.op, P(c.a), P(c.b), ""};
        },
        [](const Case& c, const Result& r, size_t i) {
            EXPECT_EQ(r.error, c.error) << "case " << i;
        });
}

TEST_F(FloatBench, RndRepeatsAndReseeds)
{
    std::vector<Request> requests = {
        {OP_RND, P(-7), {}, ""}, {OP_RND, P(1), {}, ""},  {OP_RND, P(1), {}, ""},
        {OP_RND, P(0), {}, ""},  {OP_RND, P(-7), {}, ""}, {OP_RND, P(1), {}, ""},
        {OP_RND, P(-8), {}, ""},
    };
    for (int i = 0; i < 200; i++)
        requests.push_back({OP_RND, P(1), {}, ""});
    std::vector<Result> r = run(requests);
    EXPECT_EQ(r[3].value, r[2].value) << "RND(0) gives the last number again";
    EXPECT_EQ(r[4].value, r[0].value) << "the same negative argument, the same sequence";
    EXPECT_EQ(r[5].value, r[1].value);
    EXPECT_NE(r[6].value, r[4].value);
    EXPECT_NE(r[2].value, r[1].value);
    double sum = 0;
    for (size_t i = 7; i < r.size(); i++) {
        double v = to_double(r[i].value);
        EXPECT_GE(v, 0.0);
        EXPECT_LT(v, 1.0);
        sum += v;
    }
    EXPECT_NEAR(sum / 200, 0.5, 0.1);

    // Seeds close together (RND(-1), RND(-2), as X=RND(-TI) gives them) start
    // sequences that differ in every bit, not only in the top ones.
    std::vector<Request> close = {{OP_RND, P(-1), {}, ""}, {OP_RND, P(1), {}, ""},
                                  {OP_RND, P(1), {}, ""},  {OP_RND, P(-2), {}, ""},
                                  {OP_RND, P(1), {}, ""},  {OP_RND, P(1), {}, ""}};
    std::vector<Result> c = run(close);
    for (int i = 1; i <= 2; i++) {
        const double apart = std::fabs(to_double(c[i].value) - to_double(c[i + 3].value)) * 256;
        EXPECT_NE(apart, std::floor(apart)) << "draw " << i;
    }
}

} // namespace
