/*
 * Checks gzip packing and unpacking in memory: data must survive the round trip, streams from the
 * gzip tool must be readable, and damaged or oversized ones must give an error and no data. Damage
 * cases are made by altering a good stream at known places and looking for a telling part of the
 * message. The expected sizes and offsets follow from the gzip format, a header of at least 10
 * bytes and a trailer of 8.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/io/Gzip.h"

using namespace engine;

namespace {

using Bytes = std::vector<std::uint8_t>;

std::string AsText(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

TEST(GzipTest, RoundTripsEmptyTextAndOneMebibyte) {
    std::mt19937 rng(3);
    Bytes big(1 << 20);
    // Half random, half repetitive, so both stored and compressed blocks occur.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = i < big.size() / 2 ? static_cast<std::uint8_t>(rng()) : 'a';
    for (const Bytes& input : {Bytes{}, Bytes{'{', '}'}, big}) {
        const Bytes packed = Gzip::Compress(input);
        // A header of 10 bytes and a trailer of 8 make 18 the least possible, even for empty
        // input.
        ASSERT_GE(packed.size(), 18u);
        EXPECT_EQ(packed[0], 0x1F);
        EXPECT_EQ(packed[1], 0x8B);
        const auto back = Gzip::Decompress(packed);
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(back.value(), input);
    }
    EXPECT_EQ(AsText(Gzip::Decompress(Gzip::Compress(std::string_view("存档"))).value()), "存档");
}

TEST(GzipTest, ReadsWhatTheGzipToolWritesIncludingConcatenatedMembers) {
    // `printf 'hello gzip\n' | gzip -n -9`
    const Bytes tool = {0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x03, 0xcb, 0x48, 0xcd, 0xc9, 0xc9, 0x57,
                        0x48, 0xaf, 0xca, 0x2c, 0xe0, 0x02, 0x00, 0x39, 0x7c, 0x63, 0x56, 0x0b, 0x00, 0x00, 0x00};
    EXPECT_EQ(AsText(Gzip::Decompress(tool).value()), "hello gzip\n");
    // The format lets members follow one another, and their contents are joined on reading.
    Bytes two = tool;
    two.insert(two.end(), tool.begin(), tool.end());
    EXPECT_EQ(AsText(Gzip::Decompress(two).value()), "hello gzip\nhello gzip\n");
}

TEST(GzipTest, DamagedStreamsFailWithAClearMessage) {
    const Bytes good = Gzip::Compress(std::string_view("some save text that is long enough to matter"));
    struct Case {
        const char* name;
        Bytes data;
        const char* part;
    };
    Bytes badCrc = good;
    // The trailer holds the CRC in four bytes and then the length in four, low byte first. This
    // flips a bit in the first CRC byte; the flip below hits the length's highest byte.
    badCrc[badCrc.size() - 8] ^= 0x01;
    Bytes badLength = good;
    badLength[badLength.size() - 1] ^= 0x01;
    Bytes trailing = good;
    trailing.push_back(0);
    // The cuts fall after the header, inside the data and inside the trailer, where 5 of its 8
    // bytes remain. A single extra zero byte is refused too, since it starts no further member.
    const Case cases[] = {
        {"empty", {}, "not a gzip"},
        {"plain text", {'{', '"', 'a', '"', ':', '1', '}'}, "not a gzip"},
        {"zlib stream", {0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}, "not a gzip"},
        {"header only", Bytes(good.begin(), good.begin() + 10), "truncated"},
        {"cut in the data", Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2)), "truncated"},
        {"cut in the trailer", Bytes(good.begin(), good.end() - 3), "truncated"},
        {"bad crc", badCrc, "corrupt"},
        {"bad length", badLength, "corrupt"},
        {"trailing byte", trailing, "after the end"},
    };
    for (const Case& c : cases) {
        const auto r = Gzip::Decompress(c.data);
        ASSERT_FALSE(r) << c.name;
        EXPECT_NE(r.error().find(c.part), std::string::npos) << c.name << ": " << r.error();
    }
}

TEST(GzipTest, OutputBeyondTheCapIsRefused) {
    // The cap is on unpacked size: 100000 bytes pass a cap of 100000 and fail one of 99999,
    // however small the packed stream is.
    const Bytes zeros(100000, 0);
    const Bytes packed = Gzip::Compress(zeros);
    EXPECT_TRUE(Gzip::Decompress(packed, zeros.size()));
    const auto r = Gzip::Decompress(packed, zeros.size() - 1);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("larger than"), std::string::npos);
}

}  // namespace
