// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QImage>

#include <set>
#include <utility>

#include "resources/EmbeddedResources.h"

namespace {

QImage Picture(uint16_t id, const char* type) {
    const std::optional<QByteArray> bytes = LoadEmbeddedResource(id, type);
    return bytes ? QImage::fromData(*bytes, type) : QImage();
}

struct PictureCase {
    uint16_t id;
    const char* type;
    int width;
    int height;
};

TEST(ResourcePictures, HaveTheirFixedSizes) {
    const PictureCase cases[] = {
        {158, "BMP", 328, 245}, {146, "PNG", 328, 245}, {139, "PNG", 224, 14},
        {144, "PNG", 16, 16},   {147, "PNG", 249, 17},  {148, "PNG", 1, 12},
        {141, "PNG", 44, 11},   {140, "PNG", 316, 23},
    };
    for (const PictureCase& c : cases) {
        const QImage image = Picture(c.id, c.type);
        ASSERT_FALSE(image.isNull()) << c.id;
        EXPECT_EQ(image.size(), QSize(c.width, c.height)) << c.id;
    }
}

TEST(ResourcePictures, LayoutsAreEmbeddedByNumber) {
    for (const uint16_t id : {149, 150, 151, 159}) {
        const std::optional<QByteArray> layout = LoadEmbeddedResource(id, "XML");
        ASSERT_TRUE(layout.has_value()) << id;
        EXPECT_TRUE(layout->startsWith("\xEF\xBB\xBF<?xml")) << id;
    }
}

TEST(ResourcePictures, ShapeBitmapHasKeyColourOnlyInTheCutCorners) {
    const std::optional<QByteArray> bytes = LoadEmbeddedResource(158, "BMP");
    ASSERT_TRUE(bytes.has_value());
    ASSERT_GT(bytes->size(), 30);
    EXPECT_EQ(bytes->left(2), "BM");
    EXPECT_EQ(static_cast<uint8_t>(bytes->at(28)), 24);  // bits per pixel

    // Row: first and last columns of the left run, then of the right run.
    const int runs[4][4] = {{0, 4, 323, 327}, {0, 2, 325, 327}, {0, 1, 326, 327}, {0, 0, 327, 327}};
    std::set<std::pair<int, int>> expected;
    for (int y = 0; y < 4; ++y) {
        for (int x = runs[y][0]; x <= runs[y][1]; ++x) {
            expected.insert({x, y});
        }
        for (int x = runs[y][2]; x <= runs[y][3]; ++x) {
            expected.insert({x, y});
        }
    }
    const QImage image = QImage::fromData(*bytes, "BMP");
    std::set<std::pair<int, int>> found;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == qRgb(210, 10, 10)) {
                found.insert({x, y});
            }
        }
    }
    EXPECT_EQ(found, expected);
}

TEST(ResourcePictures, StateSlicesDifferFromEachOther) {
    for (const auto& [id, sliceWidth] : {std::pair<uint16_t, int>{140, 79}, {141, 11}}) {
        const QImage strip = Picture(id, "PNG");
        for (int a = 0; a < 4; ++a) {
            for (int b = a + 1; b < 4; ++b) {
                EXPECT_NE(strip.copy(a * sliceWidth, 0, sliceWidth, strip.height()),
                          strip.copy(b * sliceWidth, 0, sliceWidth, strip.height()))
                    << id << " slices " << a << " and " << b;
            }
        }
    }
}

// The list area stays white under the rows; the title band is dark under the near-white title.
TEST(ResourcePictures, BackgroundKeepsTextReadable) {
    const QImage background = Picture(146, "PNG");
    EXPECT_EQ(background.pixel(164, 120), qRgb(255, 255, 255));
    EXPECT_EQ(background.pixel(11, 51), qRgb(255, 255, 255));
    EXPECT_EQ(background.pixel(317, 190), qRgb(255, 255, 255));
    for (const QPoint p : {QPoint(60, 14), QPoint(60, 40), QPoint(150, 200)}) {
        EXPECT_LT(qGray(background.pixel(p)), 90) << p.x() << "," << p.y();
    }
}

}  // namespace
