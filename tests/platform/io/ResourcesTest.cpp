/*
 * Builds small content trees in a temporary folder and checks how Resources turns a request into a
 * file, then into text, a config record or a sprite. The fixture points the resource root at its
 * folder before each test and resets it afterwards, since the root is shared state. Png and Jpeg
 * make just enough of an image header for the size reader, which is also tested directly on cut
 * and foreign bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/io/ImageSize.h"
#include "platform/io/Resources.h"
#include "platform/io/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct DirectionConfig {
    std::string name;
    std::vector<int> weights;
    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("weights", weights);
    }
};

// Signature, IHDR length and type, width, height, then the rest of IHDR.
std::string Png(std::uint32_t w, std::uint32_t h) {
    std::string s = "\x89PNG\r\n\x1a\n";
    // The length is passed explicitly because the literal starts with NUL bytes, at which the
    // plain constructor would stop.
    s += std::string("\0\0\0\x0dIHDR", 8);
    // Both sizes go out as four bytes, highest first, so 48 becomes 00 00 00 30.
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
    s += std::string("\x08\x06\0\0\0", 5);
    return s;
}

// Start of image, an APP0 segment, then a baseline frame header (height, width).
std::string Jpeg(std::uint16_t w, std::uint16_t h) {
    std::string s = "\xFF\xD8";
    // The segment length of 6 counts its own two bytes and the four that follow, which is how a
    // reader steps over it to the next marker.
    s += std::string("\xFF\xE0\x00\x06JF\0\0", 8);
    s += std::string("\xFF\xFF\xC0\x00\x11\x08", 6);  // one fill byte before the marker
    s += static_cast<char>(h >> 8);
    s += static_cast<char>(h & 0xFF);
    s += static_cast<char>(w >> 8);
    s += static_cast<char>(w & 0xFF);
    // Fills the frame segment up to its stated length of 17: two length bytes, one for precision,
    // four for the sizes and these ten.
    s += std::string(10, '\x01');
    return s;
}

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { Resources::SetRoot(tmp.path()); }
    void TearDown() override { Resources::SetRoot(""); }

    void Put(const std::string& relative, const std::string& data) {
        // Parent folders are created first because an output stream does not make them. Binary
        // mode keeps line ends and the byte order mark exactly as given.
        const fs::path p = fs::path(tmp.path()) / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << data;
    }

    TempFolder tmp;
};

TEST_F(ResourcesTest, TextIsFoundWithoutItsExtensionAndLosesItsByteOrderMark) {
    Put("Data/Chat/Characters.csv", "\xEF\xBB\xBFID,Name\n1,小王\n");
    Put("Data/Both.txt", "txt");
    Put("Data/Both.csv", "csv");
    Put("Data/Notes.txt", "notes");
    Put("Data/Blob.bytes", "\x01\x02");
    Put("Data/TimeSegments.csv", "segments");
    EXPECT_EQ(Resources::LoadText("Data/Chat/Characters").value(), "ID,Name\n1,小王\n");
    // With both files present and no extension in the request, the csv wins over the txt.
    EXPECT_EQ(Resources::LoadText("Data/Both").value(), "csv");
    EXPECT_EQ(Resources::LoadText("Data/Notes").value(), "notes");
    EXPECT_EQ(Resources::LoadText("Data/Blob").value(), "\x01\x02");
    EXPECT_EQ(Resources::LoadText("Data/TimeSegments.csv").value(), "segments");

    const auto missing = Resources::LoadText("Data/Chat/Messages");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("Data/Chat/Messages"), std::string::npos) << missing.error();
    EXPECT_FALSE(Resources::LoadText("Data/Notes.csv")) << "an explicit extension is taken as it is";
    // Paths that climb with .. or start at the file system root are refused, even where the climb
    // comes after a valid folder.
    for (const char* bad : {"../x", "Data/../../x", "/etc/passwd", ""}) EXPECT_FALSE(Resources::LoadText(bad)) << bad;
}

TEST_F(ResourcesTest, AsyncLoadWithoutAnEngineLoopCompletesAtOnce) {
    Put("Data/A.csv", "a");
    const auto op = Resources::LoadTextAsync("Data/A");
    // No loop runs here, so the operation has to be finished when the call returns; waiting for a
    // later frame would hang.
    ASSERT_TRUE(op.IsDone());
    EXPECT_EQ(op.Value().value(), "a");
    EXPECT_EQ(op.progress(), 1.0f);
    EXPECT_FALSE(Resources::ReadStreamingAssetAsync("none.csv").Value());
}

TEST_F(ResourcesTest, StreamingAssetsAreReadByTheirFullName) {
    Put("StreamingAssets/Data/TimeSegments.csv", "\xEF\xBB\xBFstreamed");
    EXPECT_EQ(Resources::StreamingAssetsPath(), tmp / "StreamingAssets");
    EXPECT_EQ(Resources::ReadStreamingAsset("Data/TimeSegments.csv").value(), "streamed");
    // Unlike LoadText, this lookup adds no extension, so the name without .csv fails although the
    // file is there. The byte order mark is still removed.
    const auto missing = Resources::ReadStreamingAsset("Data/TimeSegments");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("Data/TimeSegments"), std::string::npos);
    // This path leads back to the file that does exist, so it fails because of its .. part and not
    // because nothing is found.
    EXPECT_FALSE(Resources::ReadStreamingAsset("../StreamingAssets/Data/TimeSegments.csv"));
}

TEST_F(ResourcesTest, ConfigAssetsReadIntoRecordsAndErrorsNameTheFile) {
    Put("Jam/Configs/DirectionConfig.json", R"({"name":"休闲","weights":[1,2]})");
    Put("Jam/Configs/Broken.json", "{\"name\":\n}");
    DirectionConfig c;
    ASSERT_TRUE(Resources::LoadConfig("Jam/Configs/DirectionConfig", c));
    EXPECT_EQ(c.name, "休闲");
    EXPECT_EQ(c.weights, (std::vector<int>{1, 2}));

    // The record filled above is passed in again on purpose: it shows that a failed read leaves
    // the earlier values alone.
    const Status broken = Resources::LoadConfig("Jam/Configs/Broken", c);
    ASSERT_FALSE(broken);
    EXPECT_NE(broken.error().find("Broken.json"), std::string::npos) << broken.error();
    EXPECT_NE(broken.error().find("line 2"), std::string::npos) << broken.error();
    EXPECT_EQ(c.name, "休闲") << "a failed read changes nothing";
    EXPECT_NE(Resources::LoadConfig("Jam/Configs/Missing", c).error().find("Jam/Configs/Missing"), std::string::npos);

    const auto async = Resources::LoadConfigAsync<DirectionConfig>("Jam/Configs/DirectionConfig");
    ASSERT_TRUE(async.IsDone());
    EXPECT_EQ(async.Value().value().weights.size(), 2u);
}

TEST_F(ResourcesTest, SpriteSizeComesFromThePngOrJpegHeader) {
    Put("UI/Icon.png", Png(48, 32));
    Put("UI/Photo.jpg", Jpeg(640, 480));
    Put("UI/Fake.png", "not an image");
    const auto icon = Resources::LoadSprite("UI/Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width, 48);
    EXPECT_EQ(icon->height, 32);
    EXPECT_EQ(icon->path, "UI/Icon");
    EXPECT_EQ(icon->file, tmp / "UI/Icon.png");
    // Compares pointers, so the second request must return the same sprite object and not an equal
    // copy.
    EXPECT_EQ(Resources::LoadSprite("UI/Icon"), icon) << "cached";
    const auto photo = Resources::LoadSprite("UI/Photo.jpg");
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->width, 640);
    EXPECT_EQ(photo->height, 480);

    LogCapture log;
    EXPECT_EQ(Resources::LoadSprite("UI/Missing"), nullptr);
    EXPECT_EQ(Resources::LoadSprite("UI/Missing"), nullptr);
    EXPECT_EQ(Resources::LoadSprite("UI/Fake"), nullptr);
    // Three failed requests give two lines: the repeated missing path is reported once, the
    // unreadable image once. The first names the path as requested, the second the file that was
    // found.
    ASSERT_EQ(log.Lines().size(), 2u) << "one line per path, however often it is asked for";
    EXPECT_NE(log.Lines()[0].text.find("UI/Missing"), std::string::npos);
    EXPECT_NE(log.Lines()[1].text.find("Fake.png"), std::string::npos);
}

TEST(ImageSizeTest, TruncatedOrForeignHeadersGiveNoSize) {
    const auto size = [](const std::string& s) {
        return ImageSize::FromBytes(std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()));
    };
    const std::string png = Png(3, 2), jpeg = Jpeg(5, 7);
    EXPECT_EQ(size(png)->width, 3);
    EXPECT_EQ(size(jpeg)->height, 7);
    // The sample has 29 bytes and its height ends at byte 24, so each cut from 0 to 23 bytes loses
    // part of the size or more.
    for (std::size_t cut = 0; cut < png.size() - 5; ++cut) EXPECT_FALSE(size(png.substr(0, cut))) << cut;
    // Here the width comes last and ends at byte 20 of 30, so the longest cut, 19 bytes, lacks
    // only its low byte.
    for (std::size_t cut = 0; cut < jpeg.size() - 10; ++cut) EXPECT_FALSE(size(jpeg.substr(0, cut))) << cut;
    EXPECT_FALSE(size(Png(0, 2)));
    EXPECT_FALSE(size(std::string("\xFF\xD8\xFF\xDA\x00\x02", 6)));  // scan data before any frame
}

TEST(ResourcesRoot, DefaultsToTheBuildsContentFolder) {
    Resources::SetRoot("");
    // The two literals are joined at compile time, so the macro must expand to a quoted string.
    EXPECT_EQ(Resources::Root(), NIGHTJAM_SOURCE_DIR "/content");
}

}  // namespace
