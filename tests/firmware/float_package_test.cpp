// The floating-point package, run on the emulated processor in both its
// formats: BASIC 14K's 5-byte numbers (tests/firmware/float/harness.asm) and
// BASIC 8K's 4-byte ones (harness4.asm, with 8K's functions). The bench
// executes a table of operations written by the test and leaves one result
// record for each. The arithmetic is checked bit for bit against an exact
// model of rounding to nearest (ties to even), the functions against the
// host's libm. One table serves both formats; where 8K's 7 digits differ, the
// row gives both.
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

using Packed = std::vector<uint8_t>; // 5 or 4 bytes

// A format of the package: the bytes of a packed number, its mantissa bits,
// the digits FOUT prints, the bench that has it and what that bench includes.
struct Format {
    // A packed number is one exponent byte followed by the mantissa, so bits is 8 * (bytes - 1).
    // The leading 1 of the mantissa counts among the bits although its place holds the sign.
    int bytes;
    int bits;
    int digits;
    const char* bench;
    bool functions; // SIN COS TAN ATN EXP LOG and fractional powers
};
// A row's index is the test parameter: SetUp uses it to pick the row and the instantiation to pick
// a name from FORMAT_NAMES. A new format needs an entry here, a name at the same place there, and
// its index in the Values list.
const Format FORMATS[] = {{5, 32, 9, "harness.asm", true},
                          {4, 24, 7, "harness4.asm", false},
                          {4, 24, 7, "harness4f.asm", true}}; // 4 bytes with every function
// SetUp points this at the right row before each test body runs. The helpers that make packed
// numbers read it on each call, so tables holding P(...) belong inside a test, and a number made
// under one format has the wrong length under another.
const Format* format = &FORMATS[0];                           // the one under test

bool five()
{
    return format->bytes == 5;
}

// Whether the bench under test has this operation.
bool built(uint8_t op)
{
    // The range 14 to 19 is OP_SIN to OP_LOG. OP_SQR (13) and OP_POW (20) lie outside it and count
    // as built in every format, so an Op inserted earlier in the enum shifts this range.
    return format->functions || op < 14 || op > 19; // SIN COS TAN ATN EXP LOG
}

Packed zero()
{
    // The parentheses matter: they ask for format->bytes elements of value 0, where braces would
    // make a vector of just two elements.
    return Packed(format->bytes, 0);
}

// The value is the first byte of a request record, so the numbers have to agree with the bench's
// own. built() and the name table in FunctionsAreAccurate also rely on SQR to LOG being
// consecutive. 0 stays free because it closes the table.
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
constexpr int ERR_NOT_BUILT = 0xFE; // the bench's answer for a function left out

// Requests and results both take 32 bytes. A request has the op at 0, a at 1, b or D at 6 and text
// at 16; a result has the value at 0, D at 5, cc at 7, ext at 8, the error at 9, used at 10 and
// text at 16.
constexpr int RECORD = 32;
// 120 records fill $F00 bytes, so the input ends at $3EFF and the output at $5EFF, each followed
// by one closing byte. The input must stay below $5000, which limits a batch to 255 records.
constexpr int BATCH = 120; // records per run: input $3000.., output $5000..

// An operand left empty is sent as zero. Text must be at most 15 characters, so that a zero byte
// still follows it inside the 32-byte record.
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
    // Wider than the byte it is read from, so that -1 can stand for a batch that did not finish
    // without matching any code the bench can report.
    int error;
    int used; // characters consumed by FIN
    std::string text;
};

// --- the formats on the host ---

struct Unpacked {
    // The mantissa is a fraction from 0.5 up to 1, scaled by 2^32. The number 1 is therefore
    // exponent 129 with mantissa 0x80000000: 0.5 * 2^(129 - 128).
    bool negative;
    int exponent;      // excess 128, 0 = zero
    uint32_t mantissa; // top bit set, the low byte 0 in the 4-byte format
};

// The mantissa is given in 32 bits; the 4-byte format keeps the top 24.
Packed make_packed(bool negative, int exponent, uint32_t mantissa)
{
    // An exponent of 0 means zero whatever the mantissa says, so sign and mantissa are dropped and
    // zero has a single byte pattern that comparisons can rely on.
    if (exponent == 0) return zero();
    // The sign takes the place of the mantissa's top bit, which is 1 in any nonzero number. 1
    // becomes 81 00 00 00 00 and -1 becomes 81 80 00 00 00.
    Packed p = {static_cast<uint8_t>(exponent),
                static_cast<uint8_t>(((mantissa >> 24) & 0x7F) | (negative ? 0x80 : 0)),
                static_cast<uint8_t>(mantissa >> 16), static_cast<uint8_t>(mantissa >> 8),
                static_cast<uint8_t>(mantissa)};
    // In the 4-byte format this cuts off the low mantissa byte without rounding, so 0x80000001
    // packs like 0x80000000. Callers that need rounding go through round_exact first.
    p.resize(format->bytes);
    return p;
}

Unpacked unpack(const Packed& p)
{
    if (p[0] == 0) return {false, 0, 0};
    // Puts back the leading 1 that the sign bit replaced. The mantissa is aligned to the top of 32
    // bits in both formats, which lets the same arithmetic serve both.
    uint32_t m = (static_cast<uint32_t>(p[1] | 0x80) << 24) | (p[2] << 16) | (p[3] << 8);
    if (p.size() > 4) m |= p[4];
    return {(p[1] & 0x80) != 0, p[0], m};
}

double to_double(const Packed& p)
{
    Unpacked u = unpack(p);
    if (u.exponent == 0) return 0.0;
    // Exact, since a double's 53 bits hold the 32 of the mantissa. For 1 this is 2^31 * 2^(129 -
    // 160) = 1.
    double v = std::ldexp(static_cast<double>(u.mantissa), u.exponent - 128 - 32);
    return u.negative ? -v : v;
}

// Rounds sign * mantissa * 2^shift to the format; overflow sets *overflow.
Packed round_exact(bool negative, unsigned __int128 mantissa, int shift, bool* overflow)
{
    *overflow = false;
    const int bits = format->bits;
    if (mantissa == 0) return zero();
    // The search for the highest set bit ends only because a zero mantissa has already returned.
    int top = 127;
    while (!((mantissa >> top) & 1))
        --top;
    if (top > bits - 1) {
        // drop is the number of bits below the last place kept. rest, the part cut off, is
        // compared with half a unit of that place; exactly half rounds up only if kept is odd,
        // which gives ties to even.
        int drop = top - (bits - 1);
        unsigned __int128 kept = mantissa >> drop;
        unsigned __int128 rest = mantissa - (kept << drop);
        unsigned __int128 half = static_cast<unsigned __int128>(1) << (drop - 1);
        if (rest > half || (rest == half && (kept & 1))) ++kept;
        // Rounding up a mantissa of all ones carries into one bit more: 0xFFFFFFFF becomes 2^32.
        // Halving it loses nothing, as the low bits are then 0, and the exponent rises by one
        // through drop.
        if (kept >> bits) {
            kept >>= 1;
            ++drop;
        }
        mantissa = kept;
        shift += drop;
    } else {
        // Fewer bits than the format holds: shifting left normalizes the number without rounding,
        // and shift falls by the same amount to keep the value.
        mantissa <<= bits - 1 - top;
        shift -= bits - 1 - top;
    }
    // The mantissa now has exactly `bits` bits. For the number 1 in 32 bits, shift is -31 and the
    // exponent comes to -31 + 32 + 128 = 129.
    int exponent = shift + bits + 128;
    if (exponent > 255) {
        *overflow = true;
        return zero();
    }
    // Underflow gives zero and is not reported. Both range checks come after rounding, so a carry
    // out of the mantissa can still push a number over the upper end or lift it into the lower
    // one.
    if (exponent < 1) return zero();
    return make_packed(negative, exponent, static_cast<uint32_t>(mantissa) << (32 - bits));
}

Packed from_double(double v)
{
    if (v == 0) return zero();
    int e;
    double m = std::frexp(std::fabs(v), &e); // v = m * 2^e, m in [0.5, 1)
    // 53 bits of m, rounded once to 32.
    auto bits = static_cast<unsigned __int128>(std::ldexp(m, 53));
    // The flag is dropped here, and a value beyond the range would come back as zero. Callers have
    // to pass numbers the format can hold.
    bool overflow;
    return round_exact(v < 0, bits, e - 53, &overflow);
}

// The exact result of a op b, rounded once.
Packed exact_arithmetic(Op op, const Packed& pa, const Packed& pb, bool* overflow)
{
    using U = unsigned __int128;
    *overflow = false;
    Unpacked a = unpack(pa), b = unpack(pb);
    // Subtraction becomes the addition of -b. This has to precede the swap below, where each
    // operand carries its own sign along.
    if (op == OP_SUB) b.negative = !b.negative;
    if (op == OP_ADD || op == OP_SUB) {
        if (b.exponent == 0) return pa;
        if (a.exponent == 0) return make_packed(b.negative, b.exponent, b.mantissa);
        // From here on a has the larger exponent, so only b has to be shifted into line with it.
        if (a.exponent < b.exponent) std::swap(a, b);
        int gap = a.exponent - b.exponent;
        // The 64 empty bits below the mantissa take what alignment shifts out, and the sum still
        // fits easily in 128 bits. The 64 is taken off again in shift.
        U big = static_cast<U>(a.mantissa) << 64;
        U small = static_cast<U>(b.mantissa) << 64;
        if (gap >= 100) {
            small = 1; // below every bit: only the sticky effect remains
        } else if (gap > 0) {
            // Bits that fall off the low end are collected into bit 0. That bit lies far below the
            // rounding place, so it can't change the kept digits but still tells just above a tie
            // from exactly on it.
            U lost = small & ((static_cast<U>(1) << gap) - 1);
            small >>= gap;
            if (lost) small |= 1;
        }
        int shift = a.exponent - 128 - 32 - 64;
        if (a.negative == b.negative) return round_exact(a.negative, big + small, shift, overflow);
        // Only with equal exponents can small be the larger one; any gap leaves it below big.
        // Equal values give mantissa 0, which round_exact turns into zero.
        if (big >= small) return round_exact(a.negative, big - small, shift, overflow);
        return round_exact(b.negative, small - big, shift, overflow);
    }
    // A zero divisor also ends up here and gives zero. The arithmetic test leaves such pairs out,
    // and the error test checks the bench's answer to them.
    if (a.exponent == 0 || b.exponent == 0) return zero();
    bool negative = a.negative != b.negative;
    if (op == OP_MUL)
        return round_exact(negative, static_cast<U>(a.mantissa) * b.mantissa,
                           a.exponent + b.exponent - 256 - 64, overflow);
    // With 64 extra bits the quotient has at least 64 significant bits, well over the 32 needed,
    // so together with the sticky bit a single rounding is exact.
    U dividend = static_cast<U>(a.mantissa) << 64;
    U quotient = dividend / b.mantissa;
    U remainder = dividend % b.mantissa;
    quotient = (quotient << 1) | (remainder ? 1 : 0); // sticky bit below
    return round_exact(negative, quotient, a.exponent - b.exponent - 64 - 1, overflow);
}

// --- running the bench ---

std::string read_all(const fs::path& path)
{
    // A file that can't be opened gives an empty string. For a dump this shows up in run_batch as
    // a table that did not finish.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Results are compared as hex strings in most tests, so that a failure prints the bytes of both
// numbers instead of a rounded decimal.
std::string hex(const Packed& p)
{
    std::string s;
    char byte[4];
    for (uint8_t b : p) {
        std::snprintf(byte, sizeof byte, "%02X", b);
        s += byte;
    }
    return s;
}

// The number as the format under test holds it, rounded to nearest. P(0.1) is 7D 4C CC CC CD in 5
// bytes and 7D 4C CC CD in 4.
Packed P(double v)
{
    return from_double(v);
}

// An operation whose result is exact: the package must give exactly that number.
struct ExactCase {
    // Operands and result have to fit in 24 bits when the row runs in the 4-byte formats. For
    // operations with one operand, b is sent but has no part in the result.
    Op op;
    double a, b, result;
};

// Each test runs once per format (the parameter: its index in FORMATS).
class FloatBench : public ::testing::TestWithParam<int> {
  protected:
    static fs::path dir;
    static bool assembled; // every bench assembled

    static void SetUpTestSuite()
    {
        assembled = false;
        dir = fs::temp_directory_path() / ("kx_float_" + std::to_string(getpid()));
        fs::create_directories(dir);
        for (const Format& f : FORMATS) {
            std::string command = std::string("\"") + KX_ASM_PATH + "\" -o \"" +
                                  (dir / (std::string(f.bench) + ".bin")).string() +
                                  "\" --range 1000-2FFF \"" + KX_SOURCE_DIR +
                                  "/tests/firmware/float/" + f.bench + "\" 2>\"" +
                                  (dir / "asm.txt").string() + "\"";
            int status = run_shell(command);
            ASSERT_EQ(status, 0) << read_all(dir / "asm.txt");
        }
        assembled = true;
    }

    // A bench that does not assemble fails every test (rather than skipping it).
    void SetUp() override
    {
        format = &FORMATS[GetParam()];
        ASSERT_TRUE(assembled) << "a bench of the package did not assemble";
    }

    static void TearDownTestSuite()
    {
        // With an error code remove_all doesn't throw, so a leftover file can't turn the cleanup
        // into a failure.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    static std::vector<Result> run(const std::vector<Request>& requests)
    {
        std::vector<Result> results;
        // Each batch is a new run of the emulator with a freshly loaded bench, so nothing the
        // package keeps, such as the RND seed, passes from one batch to the next. Requests that
        // depend on each other must lie in the same 120.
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
        // A size mismatch would make results[i] below belong to another case or lie past the end.
        // The assertion leaves only this function; the calling test goes on.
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
        // The extra byte stays 0, which is no Op, and closes the table. Zero filling also ends
        // each text and clears the fields a request doesn't use.
        std::vector<uint8_t> input(count * RECORD + 1, 0);
        for (size_t i = 0; i < count; i++) {
            uint8_t* r = &input[i * RECORD];
            const Request& q = requests[i];
            r[0] = q.op;
            Packed a = q.a.empty() ? zero() : q.a;
            Packed b = q.b.empty() ? zero() : q.b;
            // b starts at 6 in both formats, so a 4-byte a leaves byte 5 at 0. The offsets are
            // fixed and don't follow format->bytes.
            std::copy(a.begin(), a.end(), r + 1);
            std::copy(b.begin(), b.end(), r + 6);
            // D overwrites the first two bytes of b, high byte first as the processor stores
            // words: 12345 is sent as 30 39.
            if (q.op == OP_FLOATD || q.op == OP_FLOATU) {
                r[6] = static_cast<uint8_t>(q.d >> 8);
                r[7] = static_cast<uint8_t>(q.d);
            }
            std::copy(q.text.begin(), q.text.end(), r + 16);
        }
        {
            // The inner block closes the stream and so flushes the file before the emulator is
            // started to read it.
            std::ofstream out(dir / "input.bin", std::ios::binary);
            out.write(reinterpret_cast<const char*>(input.data()),
                      static_cast<std::streamsize>(input.size()));
        }
        char range[32];
        // The range includes its last address, the byte after the final record, where the bench
        // leaves its end mark. 120 records give 5000-5F00.
        std::snprintf(range, sizeof range, "5000-%04X", 0x5000 + static_cast<int>(count) * RECORD);
        // Error output goes to the same file as the dump so that warnings can be searched for
        // below. The cycle limit stops a bench that hangs, which then shows as a missing end mark.
        std::string command = std::string("\"") + KX_RUN_PATH + "\" --basic 14k --load \"" +
                              (dir / (std::string(format->bench) + ".bin")).string() +
                              "@1000\" --load \"" + (dir / "input.bin").string() +
                              "@3000\" --go 1000 --cycles 30000000 --dump " + range + " >\"" +
                              (dir / "dump.txt").string() + "\" 2>&1";
        EXPECT_EQ(run_shell(command), 0);
        std::string output = read_all(dir / "dump.txt");
        EXPECT_EQ(output.find("warning"), std::string::npos) << output.substr(0, 200);
        std::vector<uint8_t> memory;
        std::istringstream dump(output);
        std::string line;
        while (std::getline(dump, line)) {
            // Only lines with a colon after four characters, the address, are dump lines; other
            // output is skipped. Reading a line stops at the first item that is not a hex number.
            if (line.size() < 5 || line[4] != ':') continue;
            std::istringstream bytes(line.substr(5));
            unsigned value;
            while (bytes >> std::hex >> value)
                memory.push_back(static_cast<uint8_t>(value));
        }
        std::vector<Result> results;
        // The size has to be tested first, as the mark is read from the last byte. Without 0xAA
        // there the records may be incomplete and none of them is used.
        if (memory.size() < count * RECORD + 1 || memory[count * RECORD] != 0xAA) {
            ADD_FAILURE() << "the bench did not finish its table";
            // As many placeholders as requests, so that callers can still index the results by
            // request.
            return std::vector<Result>(count, Result{zero(), 0, 0, 0, -1, 0, ""});
        }
        for (size_t i = 0; i < count; i++) {
            const uint8_t* r = &memory[i * RECORD];
            Result res;
            res.value.assign(r, r + format->bytes);
            res.d = static_cast<uint16_t>((r[5] << 8) | r[6]);
            res.cc = r[7];
            res.ext = r[8];
            res.error = r[9];
            // Taken as signed, so a text pointer that ended up before its start shows as a
            // negative count.
            res.used = static_cast<int16_t>((r[10] << 8) | r[11]);
            // The text ends at its zero byte or, if there is none, at the end of the record after
            // 16 characters.
            for (int k = 16; k < RECORD && r[k]; k++)
                res.text += static_cast<char>(r[k]);
            results.push_back(res);
        }
        return results;
    }
};

fs::path FloatBench::dir;
bool FloatBench::assembled = false;

// In the order of FORMATS. The names become part of the test names, so they must be distinct and
// use only letters, digits and underscores.
const char* const FORMAT_NAMES[] = {"Bytes5", "Bytes4", "Bytes4Functions"};

INSTANTIATE_TEST_SUITE_P(Formats, FloatBench, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(FORMAT_NAMES[info.param]);
                         });

// Deterministic operands: random mantissas, some with many low zero bits (so
// that exact results and ties occur), exponents mostly close together.
struct Operands {
    uint32_t state = 12345;
    uint32_t next()
    {
        state = state * 1103515245u + 12345u;
        // The lowest bits of such a generator repeat after very few steps, so they are dropped.
        // Each draw gives 24 bits.
        return state >> 8;
    }
    Packed any()
    {
        uint32_t m = (next() << 16) ^ next() ^ (next() << 28);
        m |= 0x80000000u;
        // One time in three, clears 0 to 31 low bits. The top bit is out of reach, so the mantissa
        // stays normalized.
        if (next() % 3 == 0) m &= ~((1u << (next() % 32)) - 1);
        // Three times in four the exponent is 123 to 133, near enough for additions to overlap;
        // otherwise it is 8 to 247, which brings large gaps, underflow and overflow.
        int e = next() % 4 ? 128 + static_cast<int>(next() % 11) - 5
                           : 8 + static_cast<int>(next() % 240);
        return make_packed(next() & 1, e, m);
    }
};

TEST_P(FloatBench, ArithmeticIsCorrectlyRounded)
{
    // The notes on ties hold for 32 bits. In 4 bytes make_packed cuts the low byte and the same
    // rows test something else, but the expected results come from the packed operands and remain
    // right.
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
        // Every fourth pair has equal exponents and mantissas that differ in the low ten bits at
        // most, so that a subtraction cancels nearly all leading digits.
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
            // Overflow and division by zero have their own test. Underflow stays in, with zero as
            // the expected result.
            if (overflow) continue;
            requests.push_back({op, a, b, ""});
            expected.push_back(want);
        }
    }
    std::vector<Result> results = run(requests);
    int failures = 0;
    // Stops after ten failures, since one fault in the package could otherwise print some two
    // thousand lines.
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
TEST_P(FloatBench, OperandAtXAndMoves)
{
    const ExactCase cases[] = {
        {OP_ADDX, 1.5, 2.25, 3.75}, {OP_SUBX, 1.5, 2.25, -0.75},  {OP_MULX, 1.5, -2.25, -3.375},
        {OP_DIVX, 1.5, 0.25, 6},    {OP_MOVE, -7.125, 0, -7.125}, {OP_MOVE, 0, 5, 0},
    };
    expect_exact(cases);
}

TEST_P(FloatBench, ArithmeticReportsOverflowAndDivisionByZero)
{
    // 0.9375 * 2^127 already has the highest exponent, so doubling it in any of the four ways
    // below needs exponent 256. Subtracting a negative number counts as an addition here.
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
        // an underflow whose 24-bit mantissa would round up to the next power of two
        {OP_MUL, make_packed(false, 1, 0xB1F7C500u), make_packed(false, 1, 0xB81F8600u), NO_ERROR},
    };
    run_cases(
        cases,
        [](const Case& c) {
            return Request{c.op, c.a, c.b, ""};
        },
        [](const Case& c, const Result& r, size_t i) {
            EXPECT_EQ(r.error, c.error) << "case " << i;
            if (c.error == NO_ERROR) {
                // The exponent byte alone decides whether a number is zero, so the other bytes are
                // not looked at. After an error the value is not checked at all.
                EXPECT_EQ(r.value[0], 0) << "case " << i;
            }
        });
}

TEST_P(FloatBench, CompareOrdersNumbers)
{
    std::vector<double> values = {0, 1, -1, 0.5, -0.5, 3, -3, 1 + std::ldexp(1.0, -31), 1e30};
    std::vector<Request> requests;
    for (double a : values)
        for (double b : values)
            requests.push_back({OP_CMP, P(a), P(b), ""});
    std::vector<Result> results = run(requests);
    for (size_t i = 0; i < results.size(); i++) {
        // as the format has them: 1 + 2^-31 is 1 in 4 bytes
        double a = to_double(P(values[i / values.size()]));
        // The requests were made row by row: i = 11 with nine values is a = values[1] and b =
        // values[2], that is 1 against -1.
        double b = to_double(P(values[i % values.size()]));
        int want = (a > b) - (a < b);
        // For a comparison the bench returns the result -1, 0 or 1 in the high byte of D and the
        // processor's flags in the low byte.
        int got = static_cast<int8_t>(results[i].d >> 8);
        uint8_t flags = static_cast<uint8_t>(results[i].d);
        EXPECT_EQ(got, want) << a << " vs " << b;
        EXPECT_EQ((flags & 0x08) != 0, want < 0) << a << " vs " << b << ": N";
        EXPECT_EQ((flags & 0x04) != 0, want == 0) << a << " vs " << b << ": Z";
    }
}

TEST_P(FloatBench, IntegerConversions)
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
        {OP_INT, 1e-30, 0},
        {OP_INT, -1e-30, -1},
        {OP_INT, 8388607.5, 8388607}, // the last fraction bit of 24
        {OP_INT, -8388607.5, -8388608},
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
                // INT of the input as the format holds it (12345678.9 is 12345679 in 4 bytes)
                const double want = c.op == OP_INT ? std::floor(to_double(P(c.in))) : c.out;
                EXPECT_EQ(hex(r.value), hex(P(want))) << "op " << int(c.op) << " of " << c.in;
            }
        });
}

TEST_P(FloatBench, SignOperations)
{
    std::vector<Request> requests;
    for (double v : {3.5, -3.5, 0.0})
        for (Op op : {OP_NEG, OP_ABS, OP_SGN})
            requests.push_back({op, P(v), {}, ""});
    std::vector<Result> results = run(requests);
    // Three operations for each value in turn: NEG, ABS, SGN of 3.5, then of -3.5, then of 0.
    // Results are compared byte by byte, so the negation of 0 must not leave a sign bit.
    double expected[] = {-3.5, 3.5, 1, 3.5, 3.5, -1, 0, 0, 0};
    for (size_t i = 0; i < results.size(); i++)
        EXPECT_EQ(hex(results[i].value), hex(P(expected[i]))) << "case " << i;
}

TEST_P(FloatBench, FoutPrintsAsBasicDoes)
{
    // text4: what the 4-byte format prints (7 digits), when it differs.
    struct Case {
        // The value is first rounded to the format, and that is what gets printed. -8388608.5
        // needs 25 bits, so in 4 bytes the tie goes to the even -8388608; 999999999.6 is held as
        // 999999999.5 and rounds up to 1E+09.
        double value;
        const char* text;
        const char* text4 = nullptr;
    } cases[] = {
        {1.0 / 3, " .333333333", " .3333333"},
        {100, " 100"},
        {1e9, " 1E+09"},
        {123456789, " 123456789", " 1.234568E+08"},
        {-0.001, "-1E-03"},
        {1024, " 1024"},
        {0, " 0"},
        {-1, "-1"},
        {0.5, " .5"},
        {0.01, " .01"},
        {-0.0123, "-.0123"},
        {999999999, " 999999999", " 1E+09"},
        {999999999.6, " 1E+09"},
        {12345678901.0, " 1.23456789E+10", " 1.234568E+10"},
        {1e-5, " 1E-05"},
        {3.14159265, " 3.14159265", " 3.141593"},
        {2147483648.0, " 2.14748365E+09", " 2.147484E+09"},
        {-12.5, "-12.5"},
        {1e38, " 1E+38"},
        {1e-38, " 1E-38"},
        {100000, " 100000"},
        {0.1 + 0.2, " .3"},
        {1000, " 1000"},
        {0.1, " .1"},
        {99999999.9, " 99999999.9", " 1E+08"},
        {9.999999996e20, " 1E+21"},
        {9.99999999e20, " 9.99999999E+20", " 1E+21"},
        {0.0999999999, " .0999999999", " .1"},
        // the 7th digit rounded, and the edges of fixed notation at 7 digits
        {9999999, " 9999999"},
        {9999999.5, " 9999999.5", " 1E+07"},
        {1234567.4, " 1234567.4", " 1234567"},
        {1234567.6, " 1234567.6", " 1234568"},
        {123456.75, " 123456.75", " 123456.8"},
        {0.1234567, " .1234567"},
        {12345678, " 12345678", " 1.234568E+07"},
        {16777215, " 16777215", " 1.677722E+07"},
        {0.00999999, " 9.99999E-03"},
        {-8388608.5, "-8388608.5", "-8388608"},
        {1e30, " 1E+30"},
        {1e-30, " 1E-30"},
        {4.5e15, " 4.5E+15"},
    };
    run_cases(
        cases,
        [](const Case& c) {
            return Request{OP_FOUT, P(c.value), {}, ""};
        },
        [](const Case& c, const Result& r, size_t) {
            EXPECT_EQ(r.text, !five() && c.text4 ? c.text4 : c.text) << c.value;
        });
    // The largest and the smallest numbers.
    const Packed ends[] = {make_packed(false, 255, 0xFFFFFFFFu),
                           make_packed(false, 1, 0x80000000u)};
    // The ends of the range are just under 2^127 and exactly 2^-128.
    const char* texts[] = {" 1.70141183E+38", " 2.93873588E-39"};
    const char* texts4[] = {" 1.701412E+38", " 2.938736E-39"};
    for (int i = 0; i < 2; i++) {
        const std::vector<Result> r = run({{OP_FOUT, ends[i], {}, ""}});
        EXPECT_EQ(r[0].text, five() ? texts[i] : texts4[i]);
    }
}

TEST_P(FloatBench, FinParsesNumbers)
{
    struct Case {
        const char* text;
        double value;
        int used;
        bool none = false;
        int error = NO_ERROR;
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
        // decimal exponents near and past the signed byte, from the point and the E
        // together: 0, or the overflow
        {".000000001E-125", 0, 15},
        {".0000000001E-119", 0, 16},
        {"1E99", 0, 4, false, ERR_OVERFLOW},
        {"A", 0, 0, true},
        {".", 0, 0, true},
    };
    run_cases(
        cases,
        [](const Case& c) {
            return Request{OP_FIN, {}, {}, c.text};
        },
        [](const Case& c, const Result& r, size_t) {
            EXPECT_EQ(r.error, c.error) << c.text;
            if (c.error != NO_ERROR) return;
            EXPECT_EQ((r.cc & 1) != 0, c.none) << c.text;
            EXPECT_EQ(r.used, c.used) << c.text;
            double got = to_double(r.value);
            EXPECT_LE(std::fabs(got - c.value), std::fabs(c.value) * (five() ? 2.4e-10 : 6e-8))
                << c.text;
        });
}

// A number of these significant digits and decimal exponent as FOUT writes it:
// trailing zeros dropped, fixed notation from 1E-2 up to the format's digits.
std::string as_fout(std::string digits, int e)
{
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    if (e >= -2 && e < format->digits) {
        // e is the decimal exponent of the first digit. "123" with e = -2 gets one zero after the
        // point and gives " .0123".
        if (e < 0) return " ." + std::string(-e - 1, '0') + digits;
        std::string whole = digits.substr(0, std::min<size_t>(e + 1, digits.size()));
        // Fills up with the zeros that were dropped above: "123" with e = 4 becomes " 12300", with
        // e = 1 it becomes " 12.3".
        whole.resize(e + 1, '0');
        return " " + whole + (digits.size() > whole.size() ? "." + digits.substr(e + 1) : "");
    }
    char exponent[8];
    std::snprintf(exponent, sizeof exponent, "E%+03d", e);
    return " " + digits.substr(0, 1) + (digits.size() > 1 ? "." + digits.substr(1) : "") + exponent;
}

// Every number of up to 9 digits (6 in 4 bytes, all that 24 bits keep) comes
// back from FIN and FOUT as it was typed, at every decimal exponent.
TEST_P(FloatBench, FinReadsFoutBack)
{
    std::vector<std::string> texts = {" .1",  " .2",    " .3",    " .7",
                                      " 1.1", " 99.99", " 3E-39", " 1.7E+38"};
    const int kept = five() ? 9 : 6;
    for (const char* t : five() ? std::vector<const char*>{" 9.99999999E+37", " 1.00000001",
                                                           " 9.99999999", " 4.29496729E+09"}
                                : std::vector<const char*>{" 9.99999E+37", " 1.00001", " 9.99999",
                                                           " 4.29497E+09", " 999999", " 8388610"})
        texts.push_back(t);
    Operands gen;
    uint32_t low = 1;
    for (int i = 1; i < kept; i++)
        low *= 10;
    for (int e = -38; e <= 37; e++) {
        // low is 1 followed by kept - 1 zeros, so the sum has exactly `kept` digits, from low up
        // to less than 10 * low. With exponents -38 to 37 every number stays inside the range.
        const uint32_t digits = low + gen.next() % (9 * low);
        texts.push_back(as_fout(std::to_string(digits), e));
    }
    std::vector<Request> parse;
    // Drops the space that FOUT prints in place of a plus sign. The parsed bytes then go to FOUT
    // unchanged, with no conversion on the host in between.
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

TEST_P(FloatBench, FunctionsAreAccurate)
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
        {OP_ATN,
         std::atan,
         {0.1, 0.25, 0.27, 0.3, 0.5, 0.577, 0.75, 0.9, 0.99, 1, 1.01, 1.5, 3.7, 1e6, -1, -0.3,
          -0.95, 1e-6}},
        {OP_EXP, std::exp, {1, -1, 0.5, 2, 10, -10, 50, -50, 88, -88, 1e-3, 0.34, -0.35}},
        {OP_LOG, std::log, {2, 0.5, 10, 1.0001, 0.9999, 1e-30, 1e30, 0.7071, 0.7072, 1.414, 100}},
    };
    std::vector<Request> requests;
    std::vector<double> inputs, expected;
    std::vector<const char*> names;
    const char* op_names[] = {"SQR", "SIN", "COS", "TAN", "ATN", "EXP", "LOG"};
    for (const Case& c : cases) {
        if (!built(c.op)) continue;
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
        // 4 bytes: SQR within 2 units of the last place, the series to 6 digits
        const double limit = five() ? 5e-9 : requests[i].op == OP_SQR ? 1.2e-7 : 1e-6;
        EXPECT_LE(std::fabs(got - expected[i]), limit * std::fabs(expected[i]))
            << names[i] << "(" << inputs[i] << ") = " << got << ", expected " << expected[i];
    }
}

// SIN, COS or TAN (k = 0, 1, 2) of a double, its argument reduced exactly: the
// reference the package is held to. A host's libm is not enough for that: some
// (mingw-w64's, on the processor's own FSIN) reduce by a pi of 66 bits, which
// loses every digit of a huge argument and most of one near a multiple of pi.
// x * 2/pi is worked out in integers with 2/pi to 384 bits, far past the 53
// bits of x and the 2^128 of the largest number either format holds; only the
// remainder, at most pi/4, goes to libm.
double exact_trig(int k, double x)
{
    const double sign = x < 0 ? -1.0 : 1.0;
    x = std::fabs(x);
    if (x < 0.5) return k == 1 ? std::cos(x) : sign * (k == 0 ? std::sin(x) : std::tan(x));
    // 2/pi = sum of TWO_OVER_PI[i] * 2^(-32 (i + 1)).
    static const uint32_t TWO_OVER_PI[] = {0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0,
                                           0xDB629599, 0x3C439041, 0xFE5163AB, 0xDEBBC561,
                                           0xB7246E3A, 0x424DD2E0, 0x06492EEA, 0x09D1921C};
    constexpr int WORDS = 12;
    int exponent = 0;
    const uint64_t mantissa = static_cast<uint64_t>(std::ldexp(std::frexp(x, &exponent), 53));
    exponent -= 53; // x = mantissa * 2^exponent, -54 <= exponent <= 75 here
    // product = mantissa * (2/pi * 2^(32 WORDS)), in 32-bit limbs, least significant first.
    uint32_t product[WORDS + 2] = {};
    unsigned __int128 carry = 0;
    for (int i = WORDS - 1, limb = 0; i >= 0; --i, ++limb) {
        carry += static_cast<unsigned __int128>(mantissa) * TWO_OVER_PI[i];
        product[limb] = static_cast<uint32_t>(carry);
        carry >>= 32;
    }
    product[WORDS] = static_cast<uint32_t>(carry);
    product[WORDS + 1] = static_cast<uint32_t>(carry >> 32);
    // x * 2/pi = product * 2^(exponent - 32 WORDS): the binary point is `point` bits up.
    const int point = 32 * WORDS - exponent;
    const auto bit = [&](int n) -> uint64_t {
        return n < 0 || n >= 32 * (WORDS + 2) ? 0 : (product[n / 32] >> (n % 32)) & 1;
    };
    int quadrant = static_cast<int>(bit(point) | bit(point + 1) << 1);
    uint64_t high = 0, low = 0; // the fraction's first 128 bits
    for (int n = 1; n <= 64; ++n) {
        high = high << 1 | bit(point - n);
        low = low << 1 | bit(point - 64 - n);
    }
    // A fraction past one half is taken from the next quadrant, so |r| <= pi/4.
    double fraction_sign = 1.0;
    if (high >> 63) {
        low = ~low + 1;
        high = ~high + (low == 0 ? 1 : 0);
        quadrant = (quadrant + 1) & 3;
        fraction_sign = -1.0;
    }
    const double fraction =
        std::ldexp(static_cast<double>(high), -64) + std::ldexp(static_cast<double>(low), -128);
    const double r = fraction_sign * fraction * 1.57079632679489661923;
    const double s = std::sin(r), c = std::cos(r);
    const double sines[] = {s, c, -s, -c};
    const double cosines[] = {c, -s, -c, s};
    if (k == 0) return sign * sines[quadrant];
    if (k == 1) return cosines[quadrant];
    return sign * sines[quadrant] / cosines[quadrant];
}

// SIN, COS and TAN reduce their argument by exact division by pi/2 (carried
// far enough beyond the argument's bits that n times the error of pi/2 stays
// well below the smallest remainder any number of the format leaves), so that
// every argument the format holds keeps its quadrant and its digits: checked
// against exact_trig on the exact binary argument, over large, negative and
// huge arguments, those closest to multiples of pi and pi/2 and their
// neighbours on either side, and the smallest and largest numbers. Every SIN
// and COS lies in [-1, 1], SIN and TAN are odd and COS even to the bit. The
// error is counted in units of the last printed digit (9th or 7th) of the
// exact result: within one for SIN and COS, two for TAN, the quotient of two
// such results (near its poles a unit of COS is many of TAN's, and r's own
// rounding moves both). The last arguments (4-byte numbers) are where the
// 4-byte format's SIN and COS went past one unit when both came from the sine
// series alone, which near 1 and -1 rounds each of its terms.
TEST_P(FloatBench, TrigonometryReducesEveryArgument)
{
    if (!format->functions) GTEST_SKIP() << "no SIN COS TAN";
    const double PI = 3.14159265358979323846;
    std::vector<double> args = {
        0.5,  0.785,     0.786, 1.5707963, 1.5707964, 3,     3.1415927, 6.2831853, 10,   100,
        1000, 12345.678, 51472, 51474,     65536,     99999, 1e5,       123456.7,  1e6,  1e7,
        1e9,  1e10,      1e11,  1e12,      1e15,      1e20,  1e30,      2.9e36,    1e38, 1.7e38};
    // The numbers of the format nearest to multiples of pi and pi/2, and the
    // numerators of the fractions nearest to pi (355/113...).
    for (double k : {1.0, 2.0, 3.0, 7.0, 100.0, 1000.0, 31831.0, 1e5, 3.2e7})
        args.push_back(k * PI / 2);
    for (double n : {355.0, 103993.0, 104348.0, 208341.0, 312689.0, 833719.0, 1146408.0, 4272943.0,
                     5419351.0, 80143857.0, 165707065.0, 411557987.0})
        args.push_back(n);
    // The format's next numbers below and above those nearest to k pi/2 (the
    // quadrant boundaries), and where BASIC 8K stops reducing (2^-12) or
    // takes SIN as its series alone (1).
    for (double k : {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 1e3, 1e5, 1e9}) {
        const double x = to_double(P(k * PI / 2));
        int e = 0;
        std::frexp(x, &e);
        const double ulp = std::ldexp(1.0, e - format->bits);
        args.push_back(x - ulp);
        args.push_back(x + ulp);
    }
    const double below_one = 1.0 - std::ldexp(1.0, -format->bits);
    for (double x :
         {std::ldexp(1.0, -12), std::ldexp(below_one, -12), below_one, 1.0, 1e-3, 1e-30,
          std::ldexp(0.5, -127), std::ldexp(below_one, 127), 16367173 * std::ldexp(1.0, 72)})
        args.push_back(x);
    for (double x : {0.01046756561845541, 7.919511318206787, 9.449219703674316, 277.93353271484375})
        args.push_back(x);
    const Op ops[] = {OP_SIN, OP_COS, OP_TAN};
    const char* names[] = {"SIN", "COS", "TAN"};
    std::vector<Request> requests;
    for (double a : args)
        for (Op op : ops) {
            requests.push_back({op, P(a), {}, ""});
            requests.push_back({op, P(-a), {}, ""});
        }
    std::vector<Result> results = run(requests);
    ASSERT_EQ(results.size(), requests.size());
    const double bounds[] = {1.0, 1.0, 2.0}; // units of the last digit: SIN, COS, TAN
    double worst_1e5[3] = {}, worst_1e9 = 0, worst = 0;
    for (size_t i = 0; i < results.size(); i += 2) {
        const int k = static_cast<int>(i / 2 % 3);
        const double x = to_double(requests[i].a);
        const Result &plus = results[i], &minus = results[i + 1];
        ASSERT_EQ(plus.error, NO_ERROR) << names[k] << "(" << x << ")";
        ASSERT_EQ(minus.error, NO_ERROR) << names[k] << "(" << -x << ")";
        const double got = to_double(plus.value), want = exact_trig(k, x);
        if (k < 2) {
            EXPECT_LE(std::fabs(got), 1.0) << names[k] << "(" << x << ")";
        }
        Packed mirrored = plus.value;
        if (k != 1 && mirrored[0] != 0) mirrored[1] ^= 0x80; // SIN, TAN odd; COS even
        EXPECT_EQ(hex(minus.value), hex(mirrored)) << names[k] << "(" << -x << ")";
        // the sign and the quadrant: libm's sign, the size within the digits
        const double unit =
            std::pow(10.0, std::floor(std::log10(std::fabs(want))) - (format->digits - 1));
        const double units = std::fabs(got - want) / unit;
        EXPECT_LE(units, bounds[k]) << names[k] << "(" << x << ") = " << got << ", exact " << want;
        if (std::fabs(x) <= 1e5) worst_1e5[k] = std::max(worst_1e5[k], units);
        if (std::fabs(x) > 1e5 && std::fabs(x) <= 1e9) worst_1e9 = std::max(worst_1e9, units);
        worst = std::max(worst, units);
    }
    std::printf("[ trig ] %d digits: worst units of the last digit up to 1E5 %.2f (SIN) %.2f (COS) "
                "%.2f (TAN), %.2f up to 1E9, %.2f overall\n",
                format->digits, worst_1e5[0], worst_1e5[1], worst_1e5[2], worst_1e9, worst);
}

TEST_P(FloatBench, FunctionsOfExactValues)
{
    const ExactCase cases[] = {
        {OP_SQR, 0, 0, 0}, {OP_SIN, 0, 0, 0}, {OP_COS, 0, 0, 1},    {OP_EXP, 0, 0, 1},
        {OP_LOG, 1, 0, 0}, {OP_ATN, 0, 0, 0}, {OP_EXP, -200, 0, 0}, {OP_SQR, 16, 0, 4},
    };
    if (!format->functions) {
        // Picked by position: rows 0 and 7 are the two SQR rows, so the table can't be reordered
        // without changing these indices.
        const ExactCase kept[] = {cases[0], cases[7]}; // SQR
        expect_exact(kept);
        return;
    }
    expect_exact(cases);
}

// Integer exponents go by repeated squaring, so exact results stay exact.
TEST_P(FloatBench, PowersWithIntegerExponentsAreExact)
{
    struct Case {
        double x, y;
        Packed result;
        bool five_only = false; // 7^11 needs 31 bits; beyond 65535 needs EXP and LOG
    } cases[] = {
        {2, 10, P(1024)},
        {-2, 3, P(-8)},
        {-2, 2, P(4)},
        {3, 0, P(1)},
        {0, 0, P(1)},
        {0, 5, P(0)},
        {2, -2, P(0.25)},
        {-3, -3, {}},
        {7, 11, P(1977326743), true},
        {1.5, 2, P(2.25)},
        {-1, 40001, P(-1)}, // up to 65535 by squaring, in both formats
        {-1, 40000, P(1)},
        {1, 65535, P(1)},
        {-1, 2147483649.0, P(-1), true},
        {10, 9, P(1e9)},
        {7, 8, P(5764801)}, // 23 bits: exact in both formats
        {-3, 15, P(-14348907)},
        {2, 126, P(std::ldexp(1.0, 126))},
        {0.5, 127, P(std::ldexp(1.0, -127))},
    };
    bool overflow;
    // Fills in row 7, (-3)^-3, left empty in the table. Its result 1 / -27 has no exact binary
    // form, so the model supplies it rounded once.
    cases[7].result = exact_arithmetic(OP_DIV, P(1), P(-27), &overflow);
    run_cases(
        cases,
        [](const Case& c) {
            return Request{OP_POW, P(c.x), P(c.y), ""};
        },
        [](const Case& c, const Result& r, size_t) {
            // The request still runs in the 4-byte formats; only its result is not compared.
            // 2147483649, for example, would be rounded there to an even exponent and change the
            // sign.
            if (c.five_only && !five()) return;
            EXPECT_EQ(hex(r.value), hex(c.result)) << c.x << "^" << c.y;
        });
}

// A negative integer exponent whose positive power would leave the range:
// 10^-38 and 2^-126 are numbers, 2^-200 underflows to 0, 0.5^-200 overflows.
TEST_P(FloatBench, NegativePowersNearTheEndsOfTheRange)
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
            // without EXP and LOG, a negative exponent below -126 is an illegal quantity
            if (!format->functions && c.y < -126) {
                EXPECT_EQ(r.error, ERR_ILLEGAL_QTY) << c.x << "^" << c.y;
                return;
            }
            EXPECT_EQ(r.error, c.error) << c.x << "^" << c.y;
            if (c.error != NO_ERROR) return;
            const double want = std::pow(to_double(P(c.x)), c.y);
            // Just below 2^-128, the smallest number there is. A smaller result has to be exactly
            // 0, while 10^-38 lies above the bound and must come out as a number.
            if (std::fabs(want) < 2.9e-39) {
                EXPECT_EQ(to_double(r.value), 0) << c.x << "^" << c.y;
                return;
            }
            EXPECT_LE(std::fabs(to_double(r.value) - want),
                      (five() ? 3e-9 : 4e-7) * std::fabs(want))
                << c.x << "^" << c.y << " = " << to_double(r.value);
        });
}

TEST_P(FloatBench, PowersWithFractionalExponents)
{
    if (!format->functions) GTEST_SKIP() << "integer powers only";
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
            // 4 bytes: LOG's last place, times y ln x (86 for 10^37.5)
            EXPECT_LE(std::fabs(to_double(r.value) - want), (five() ? 1e-8 : 3e-6) * want)
                << x << "^" << y;
        });
}

TEST_P(FloatBench, FunctionErrors)
{
    // The overflow rows sit close to the limit: e^88 still fits under 2^127 and e^89 does not, and
    // 2^127 itself would need exponent 256.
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
            // without EXP and LOG a fractional power is an illegal quantity
            int want = c.error;
            if (!format->functions && c.op == OP_POW && std::floor(c.b) != c.b)
                want = ERR_ILLEGAL_QTY;
            // Comes last because it overrides the codes above: a function left out answers the
            // same for any argument. POW counts as built, so its rows keep their own codes.
            if (!built(c.op)) want = ERR_NOT_BUILT;
            EXPECT_EQ(r.error, want) << "case " << i;
        });
}

TEST_P(FloatBench, RndRepeatsAndReseeds)
{
    // The order carries the test. A negative argument seeds, a positive one draws the next number
    // and 0 repeats the last. These seven must stay at the front, inside the first batch, as the
    // checks below compare them with each other.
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
    // The mean of 200 even draws strays by about 0.02 (0.289 / sqrt(200)), so 0.1 leaves room for
    // any reasonable sequence.
    EXPECT_NEAR(sum / 200, 0.5, 0.1);

    // Seeds close together (RND(-1), RND(-2), as X=RND(-TI) gives them) start
    // sequences that differ in every bit, not only in the top ones.
    std::vector<Request> close = {{OP_RND, P(-1), {}, ""}, {OP_RND, P(1), {}, ""},
                                  {OP_RND, P(1), {}, ""},  {OP_RND, P(-2), {}, ""},
                                  {OP_RND, P(1), {}, ""},  {OP_RND, P(1), {}, ""}};
    std::vector<Result> c = run(close);
    for (int i = 1; i <= 2; i++) {
        // Draws 1 and 2 of the first seed are compared with entries 4 and 5, the same draws of the
        // second. If only the top 8 bits differed, the difference times 256 would be a whole
        // number.
        const double apart = std::fabs(to_double(c[i].value) - to_double(c[i + 3].value)) * 256;
        EXPECT_NE(apart, std::floor(apart)) << "draw " << i;
    }
}

} // namespace
