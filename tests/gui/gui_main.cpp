// The GUI tests' entry point: one QApplication for every test, headless, run in a
// scratch folder of its own, so that a file written beside the current folder
// (a settings file, a screenshot) never lands in the source tree.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::string scratch = (std::filesystem::temp_directory_path() / "kx_gui_run_XXXXXX").string();
    const bool moved = mkdtemp(scratch.data()) != nullptr && chdir(scratch.c_str()) == 0;
    int result = 0;
    {
        QApplication application(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    if (moved) {
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }
    return result;
}
