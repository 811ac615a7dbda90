// The GUI tests' entry point: one QApplication for every test, headless, run in a
// scratch folder of its own, so that a file written beside the current folder
// (a settings file, a screenshot) never lands in the source tree.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::string scratch = (std::filesystem::temp_directory_path() / "kx_gui_run_XXXXXX").string();
    const bool moved = mkdtemp(scratch.data()) != nullptr && chdir(scratch.c_str()) == 0;
    // The headless screen is 800 x 600 unless told otherwise: a desktop's size,
    // so that a window at 200 % fits on it as it does on a real one.
    if (moved && std::string(getenv("QT_QPA_PLATFORM")) == "offscreen") {
        std::ofstream("screens.json")
            << R"({"screens": [{"name": "kx", "x": 0, "y": 0, "width": 2560, "height": 1600,)"
               R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
        setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + scratch + "/screens.json").c_str(), 1);
    }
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
