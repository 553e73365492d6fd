#pragma once
// The bundled template library's source: one text file per template, compiled into the
// library file by make_ornav at build time.
//
// A source file is UTF-8 text, one statement a line; "//" starts a comment. Formulas are
// written without spaces (they are the tokens of a line) and refer to parameters as #name#.
//
//     name 单箱单室              template name
//     category 1                 1 box girder, 2 T girder, 3 hollow slab, 4 other
//     number 1                   number within the category
//     param H 200                a parameter and its default value, in definition order
//     top #TW#                   outline formulas: top width, bottom width, overall height
//     bottom #BW#
//     height #H#
//     polygon 外轮廓             a polygon (the name may be left out), then its vertices:
//     point X Y                  one vertex (x, y formulas); "end" closes the list
//     end
//     line X1 Y1 X2 Y2           a straight line from (X1, Y1) to (X2, Y2)
//     arc CX CY R START SWEEP    an arc: centre, radius, start angle and sweep in degrees
//     hdim H1 X1 X2 Y [below]    the picture's dimension line of parameter H1: horizontal,
//                                from x X1 to X2 at height Y, its name above (or below)
//     vdim H Y1 Y2 X [left]      vertical, from y Y1 to Y2 at x X, its name right (or left)
//     rdim R CX CY R ANGLE       a radius: from the centre to the circle at ANGLE degrees
//
// Every parameter has a dimension line on the picture, so that the picture says which
// dimension each parameter is; the dimension statements draw only the picture and are not
// part of the library file.
//
// Lengths are centimetres: parameter defaults are, and the section designer offers a default
// × 0.01 as metres; formulas hold no lengths of their own, only numbers without unit, so an
// outline comes out in the unit of the values put in (centimetres at the defaults, metres
// for a section). Coordinates are in the section's frame, y upward; an arc's point at θ is
// centre + r·(cos θ, sin θ). The bundled templates put the origin at the middle of the
// section (half its height above the bottom), where the editor centres its thumbnails. The first
// polygon is the outer outline, any further polygons are voids inside it; every polygon repeats its
// first vertex at the end, so that the node-line derivation sees it closed.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "templates/PlaneGeometry.h"
#include "templates/TemplateLibrary.h"

namespace ornav {

// A source that cannot be read or a template that fails its checks; the message names the
// template (its file) and the fault.
class SourceError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One vertex at the default values (centimetres).
using Vertex = templates::PlanePoint;

// A dimension line of the picture: the parameter it names and formulas for where it runs.
struct Dimension {
    enum class Kind { kHorizontal, kVertical, kRadius };
    Kind kind = Kind::kHorizontal;
    std::string name;  // the parameter's name
    // Horizontal: x from `a` to `b` at height `at`; vertical: y from `a` to `b` at x `at`;
    // radius: centre (`a`, `b`), radius `at`, towards `angle` degrees.
    std::string a, b, at, angle;
    bool otherSide = false;  // name below (horizontal) or left (vertical) of the line
};

// Parses one source text into a template (texts converted to GBK). `origin` names it in
// messages. The picture's dimension lines go to `dimensions` when given. Throws SourceError.
templates::COrnavObj ParseTemplateSource(std::string_view text, const std::string& origin,
                                         std::vector<Dimension>* dimensions = nullptr);

// The vertices of every polygon of `t` at its default values, evaluated exactly (no scaling).
// Throws SourceError when a formula has no value.
std::vector<std::vector<Vertex>> PolygonsAtDefaults(const templates::COrnavObj& t,
                                                    const std::string& origin);

// Checks a template at its default values: every formula has a value; it has at least one
// polygon; every polygon is closed (last vertex repeats the first), has at least three
// distinct vertices, a non-zero area and no two edges crossing or touching except neighbours
// at their common vertex; no two polygons meet; every further polygon lies inside the first;
// the outline formulas give the outline's top width (extent of the vertices at the top), bottom
// width (extent at the bottom) and height (top minus bottom), within 1e-9. Throws
// SourceError naming `origin`.
void CheckTemplate(const templates::COrnavObj& t, const std::string& origin);

// Checks the picture's dimension lines: every parameter of `t` has one, each names a parameter,
// its formulas have values at the defaults and its name can be drawn. Throws SourceError
// naming `origin`.
void CheckDimensions(const templates::COrnavObj& t, const std::vector<Dimension>& dimensions,
                     const std::string& origin);

// Where a name was written on a picture: pixels, x rightward and y downward from the top left.
struct LabelBox {
    std::string name;
    int left = 0, top = 0, width = 0, height = 0;
};

// A picture with dimension lines is kPictureWidth wide and as high as its drawing needs,
// from kPictureMinHeight up to the height asked for.
// The section designer shows a picture whole in its picture pane (530 × 250 pixels).
inline constexpr int kPictureWidth = 500;
inline constexpr int kPictureHeight = 240;
inline constexpr int kPictureMinHeight = 140;
inline constexpr std::uint32_t kOutlineColour = 0xFFFFFF;    // white
inline constexpr std::uint32_t kDimensionColour = 0x00FFFF;  // yellow (0x00BBGGRR)
inline constexpr std::uint32_t kWitnessColour = 0x808080;    // grey extension lines

// Draws the template at its defaults onto a new picture (24 bits, width × height pixels,
// black ground, the outline in white, y upward; with dimension lines the height shrinks to
// what the drawing needs), with each dimension line, its arrows and the
// parameter's name in yellow, and stores it as the template's picture. Returns where the
// names went; a name moves along its line to keep clear of the names drawn before it. The
// evaluated values are left as at scale 1.0 with the defaults.
std::vector<LabelBox> DrawPicture(templates::COrnavObj& t,
                                  const std::vector<Dimension>& dimensions = {},
                                  int width = kPictureWidth, int height = kPictureHeight);

// Reads, checks and draws every source file and returns the library, templates ordered by
// category and number; two templates of the same category and number, or a category whose
// numbers do not run 1, 2, ... without a gap, throw SourceError.
templates::CTemplateLibrary CompileLibrary(const std::vector<std::filesystem::path>& sources);

}  // namespace ornav
