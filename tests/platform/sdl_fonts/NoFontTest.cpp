// A machine without a Chinese font: start-up stops with the package to install.
// Its own program, because fontconfig reads its configuration once per process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/io/TempFolder.h"
#include "platform/sdl/FontLocator.h"

TEST(NoFontTest, MissingChineseFontNamesThePackage) {
    engine::TempFolder folder;
    std::ofstream(folder / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << folder.path()
                                         << "</dir><cachedir>" << folder.path() << "</cachedir></fontconfig>\n";
    setenv("FONTCONFIG_FILE", (folder / "fonts.conf").c_str(), 1);
    auto font = engine::FontLocator::FindCjkFont();
    ASSERT_FALSE(font);
    EXPECT_NE(font.error().find("fonts-wqy-microhei"), std::string::npos) << font.error();
}
