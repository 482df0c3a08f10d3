// The response plot seen as a picture: rsvg-convert (librsvg) turns it into a
// PNG for 1, 3 and 12 curves; nothing is drawn off the canvas (the legend's
// rows fit it), every curve has a colour and dash of its own, and long
// labels end in an ellipsis.
#include <png.h>

#include <regex>
#include <set>

#include "sound_fixture.h"

namespace rendertest {
namespace {

struct Picture {
    unsigned width = 0, height = 0;
    std::vector<unsigned char> rgba;
    unsigned char alpha(unsigned x, unsigned y) const { return rgba[(std::size_t(y) * width + x) * 4 + 3]; }
    bool white(unsigned x, unsigned y) const {
        const unsigned char* p = &rgba[(std::size_t(y) * width + x) * 4];
        return p[0] == 255 && p[1] == 255 && p[2] == 255;
    }
};

Picture readPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Picture picture;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        ADD_FAILURE() << path << ": " << image.message;
        return picture;
    }
    image.format = PNG_FORMAT_RGBA;
    picture.width = image.width;
    picture.height = image.height;
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    EXPECT_NE(png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr), 0) << image.message;
    return picture;
}

// The number in an attribute of the svg element, such as width="820".
double svgAttribute(const std::string& svg, const std::string& name) {
    std::smatch match;
    EXPECT_TRUE(std::regex_search(svg, match, std::regex("<svg[^>]* " + name + "=\"([0-9.]+)\""))) << name;
    return match.empty() ? 0.0 : std::stod(match[1]);
}

class PlotView : public SoundFolder, public ::testing::WithParamInterface<int> {
protected:
    // Converts the SVG file name into name.png with rsvg-convert.
    Picture view(const std::string& name) const {
        const ToolResult converted =
            runProgram("/bin/sh", {"-c", "rsvg-convert " + name + " -o " + name + ".png"}, folder());
        EXPECT_EQ(converted.exitStatus, 0) << "rsvg-convert: " << converted.err;
        return readPng(path(name + ".png"));
    }
};

TEST_P(PlotView, RendersWithEverythingOnTheCanvasAndEachCurveDistinct) {
    const int curves = GetParam();
    std::vector<std::string> args{"--response", "r.svg"};
    for (int i = 0; i < curves; ++i) {
        const std::string label =
            "treble " + std::to_string(i) + (curves > 3 ? " of a long run of settings compared" : "");
        args.insert(args.end(), {"--treble", std::to_string(i / 11.0), "--label", label});
    }
    const ToolResult result = run(args);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const std::string svg = readBytes("r.svg");
    const unsigned width = static_cast<unsigned>(svgAttribute(svg, "width"));
    const unsigned height = static_cast<unsigned>(svgAttribute(svg, "height"));

    const Picture picture = view("r.svg");
    ASSERT_EQ(picture.width, width);
    ASSERT_EQ(picture.height, height);
    std::size_t ink = 0;
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) ink += picture.white(x, y) ? 0 : 1;
    EXPECT_GT(ink, std::size_t(width) * height / 50) << "next to nothing drawn";

    // The same drawing on a canvas three times as large, without its white
    // background: whatever lies off the real canvas shows outside the middle.
    std::string padded = std::regex_replace(svg, std::regex("<rect width=\"100%\" height=\"100%\"[^>]*/>"), "");
    padded = std::regex_replace(padded, std::regex("width=\"[0-9.]+\" height=\"[0-9.]+\" viewBox=\"[^\"]*\""),
                                "width=\"" + std::to_string(3 * width) + "\" height=\"" + std::to_string(3 * height) +
                                    "\" viewBox=\"-" + std::to_string(width) + " -" + std::to_string(height) + " " +
                                    std::to_string(3 * width) + " " + std::to_string(3 * height) + "\"");
    writeBytes("padded.svg", padded);
    const Picture around = view("padded.svg");
    ASSERT_EQ(around.width, 3 * width);
    std::size_t outside = 0;
    for (unsigned y = 0; y < around.height; ++y)
        for (unsigned x = 0; x < around.width; ++x) {
            const bool inside = x >= width && x < 2 * width && y >= height && y < 2 * height;
            if (!inside && around.alpha(x, y) != 0) ++outside;
        }
    EXPECT_EQ(outside, 0u) << "pixels drawn off the canvas";

    // Each curve and its legend line: a colour and dash of its own.
    std::set<std::string> paths, legendLines;
    const std::regex stroke("stroke=\"(#[0-9A-Fa-f]{6})\"( stroke-dasharray=\"[^\"]*\")?");
    const std::regex strokedElement("<(path|line) [^>]*>");
    for (std::sregex_iterator it(svg.begin(), svg.end(), strokedElement), end; it != end; ++it) {
        const std::string element = it->str();
        std::smatch match;
        if (element.find("stroke-width=\"2.5\"") != std::string::npos && std::regex_search(element, match, stroke))
            paths.insert(match[1].str() + match[2].str());
        if (element.find("stroke-width=\"3\"") != std::string::npos && std::regex_search(element, match, stroke))
            legendLines.insert(match[1].str() + match[2].str());
    }
    EXPECT_EQ(paths.size(), std::size_t(curves));
    EXPECT_EQ(legendLines, paths);
    if (curves > 3) {
        EXPECT_NE(svg.find(">treble 11 of a long run of settings com\u2026</text>"), std::string::npos) << svg;
    }
}

INSTANTIATE_TEST_SUITE_P(Curves, PlotView, ::testing::Values(1, 3, 12),
                         [](const auto& info) { return std::to_string(info.param) + "Curves"; });

}  // namespace
}  // namespace rendertest
