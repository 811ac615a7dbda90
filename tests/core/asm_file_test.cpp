/*
 * Tests assembling from real files, then the output made from a result. The AsmFiles tests write
 * small source trees into a temporary folder and check how INCLUDE finds files, how errors name
 * them and which limits stop runaway input. The AsmOutput tests need no folder: they assemble text
 * and check the image, the range check and the listing.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "asm_test_util.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder of source files for one test, removed afterwards.
class AsmFiles : public ::testing::Test {
  protected:
    fs::path root;

    void SetUp() override
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() /
               ("kx_asm_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // Creates missing folders on the way, so a name like "lib/a.inc" works, and returns the full
    // path, which is also how error messages name the file.
    std::string write(const std::string& name, const std::string& text)
    {
        fs::path path = root / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
};

// b.inc is named without its folder and found beside a.inc in lib. Its END drops the FCB 2 after
// it but does not stop the including files: top.asm still emits VALUE, giving 1 and 7. The CR LF
// line ends in b.inc must do no harm.
TEST_F(AsmFiles, IncludeIsRelativeToTheIncludingFile)
{
    std::string top = write("top.asm", " ORG $C000\n INCLUDE \"lib/a.inc\"\n FCB VALUE\n");
    write("lib/a.inc", "VALUE EQU 7\n INCLUDE 'b.inc'\n");
    write("lib/b.inc", " FCB 1\r\n END\n FCB 2\n");
    AsmResult result = assemble_file(top);
    ASSERT_EQ(asm_errors(result), "");
    EXPECT_EQ(asm_all_bytes(result), (std::vector<int>{1, 7}));
}

TEST_F(AsmFiles, ErrorsNameTheIncludedFileAndLine)
{
    std::string top = write("top.asm", " NOP\n INCLUDE \"part.inc\"\n FOO\n");
    std::string part = write("part.inc", " NOP\n LDAA #$1FF\n");
    AsmResult result = assemble_file(top);
    EXPECT_EQ(asm_errors(result),
              part + ":2: value too large for 8 bits\n" + top + ":3: unknown mnemonic FOO\n");
}

TEST_F(AsmFiles, MissingSourceAndSelfInclusionAreErrors)
{
    std::string missing = (root / "none.asm").string();
    // The top file was not named by any source line, so this message carries no line number.
    EXPECT_EQ(asm_errors(assemble_file(missing)), missing + ": cannot open " + missing + "\n");
    std::string loop = write("loop.asm", " INCLUDE \"loop.asm\"\n");
    EXPECT_NE(asm_errors(assemble_file(loop)).find("INCLUDE nested too deeply"), std::string::npos);
}

// Hostile sources end with one error each, quickly, never with a crash or a
// machine out of memory.
TEST_F(AsmFiles, IncludesAreBoundedInNumberAndOnlyRegularFilesAreRead)
{
    // A depth limit alone would not end this soon: with three self-inclusions per file the number
    // of files triples at each level, so the total has to be bounded as well.
    std::string tree =
        write("tree.asm", " INCLUDE tree.asm\n INCLUDE tree.asm\n INCLUDE tree.asm\n");
    EXPECT_EQ(asm_errors(assemble_file(tree)), tree + ":3: too many INCLUDEs (more than 10000)\n");

#ifndef _WIN32 // FIFOs and /dev are POSIX's
    // Opening a FIFO for reading normally blocks until a writer appears, and /dev/zero never ends,
    // so both have to be turned down without being read.
    std::string fifo = (root / "fifo.asm").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(asm_errors(assemble_file(fifo)), fifo + ": cannot open " + fifo + "\n");
    std::string device = write("device.asm", " INCLUDE /dev/zero\n");
    EXPECT_EQ(asm_errors(assemble_file(device)), device + ":1: cannot open /dev/zero\n");
#endif
}

TEST_F(AsmFiles, LinesReadInOnePassAreBounded)
{
    std::string lines;
    for (int i = 0; i < 1000; i++)
        lines += " NOP\n";
    std::string many = write("many.inc", lines);
    // 1100 inclusions of 1000 lines make 1,100,000 lines, over the limit of 1,000,000, while
    // staying well below the 10000 INCLUDEs that would bring the other error.
    std::string top = write("top.asm", [] {
        std::string text;
        for (int i = 0; i < 1100; i++)
            text += " INCLUDE many.inc\n";
        return text;
    }());
    EXPECT_EQ(asm_errors(assemble_file(top)),
              many + ":1: too many lines (more than 1000000, INCLUDEs counted)\n");
}

TEST(AsmOutput, RangeImageListingAndSymbols)
{
    AsmResult result =
        assemble_text(" ORG $C000\nSTART LDAA #1\n RMB 1\n FCB 2\n ORG $E000\n NOP\n");
    ASSERT_TRUE(result.ok()) << asm_errors(result);
    EXPECT_EQ(result.lowest, 0xC000);
    EXPECT_EQ(result.highest, 0xE000);
    // Both ends count, so BFFF to C004 is six bytes. FF stands for addresses without code: the two
    // ends and C002, which RMB reserves without giving it a value.
    EXPECT_EQ(image_of(result, 0xBFFF, 0xC004),
              (std::vector<unsigned char>{0xFF, 0x86, 0x01, 0xFF, 0x02, 0xFF}));

    check_range(result, 0xC000, 0xDFFF);
    EXPECT_EQ(asm_errors(result), "<text>:6: address outside the range\n");

    EXPECT_EQ(format_listing(result), "C000                     ORG $C000\n"
                                      "C000  8601              START LDAA #1\n"
                                      "C002                     RMB 1\n"
                                      "C003  02                 FCB 2\n"
                                      "E000                     ORG $E000\n"
                                      "E000  01                 NOP\n");
}

TEST(AsmOutput, LongDataContinuesOnListingLines)
{
    AsmResult result = assemble_text(" ORG $10\n FCC \"0123456789\"\n");
    // A listing line holds eight bytes. The ten digits therefore leave two, 38 and 39, for a
    // second line at $0010 + 8 = $0018, which does not repeat the source text.
    EXPECT_EQ(format_listing(result), "0010                     ORG $10\n"
                                      "0010  3031323334353637   FCC \"0123456789\"\n"
                                      "0018  3839\n");
}

} // namespace
