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
//
// Lengths are centimetres: parameter defaults are, and the section designer offers a default
// × 0.01 as metres; formulas hold no lengths of their own, only numbers without unit, so an
// outline comes out in the unit of the values put in (centimetres at the defaults, metres
// for a section). Coordinates are in the section's frame, y upward; an arc's point at θ is
// centre + r·(cos θ, sin θ). The bundled templates put the origin at the middle of the
// section (half its height above the bottom), where the editor centres its thumbnails. The first
// polygon is the outer outline, any further polygons are voids inside it; every polygon repeats its
// first vertex at the end, so that the node-line derivation sees it closed.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "templates/TemplateLibrary.h"

namespace ornav {

// A source that cannot be read or a template that fails its checks; the message names the
// template (its file) and the fault.
class SourceError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One vertex at the default values (centimetres).
struct Vertex {
    double x = 0.0;
    double y = 0.0;
};

// Parses one source text into a template (texts converted to GBK). `origin` names it in
// messages. Throws SourceError.
templates::COrnavObj ParseTemplateSource(std::string_view text, const std::string& origin);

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

// Draws the template at its defaults onto a new picture (24 bits, width × height pixels,
// black ground, the outline in white, y upward) and stores it as the template's picture. The
// evaluated values are left as at scale 1.0 with the defaults.
void DrawPicture(templates::COrnavObj& t, int width = 120, int height = 80);

// Reads, checks and draws every source file and returns the library, templates ordered by
// category and number; two templates of the same category and number, or a category whose
// numbers do not run 1, 2, ... without a gap, throw SourceError.
templates::CTemplateLibrary CompileLibrary(const std::vector<std::filesystem::path>& sources);

}  // namespace ornav
