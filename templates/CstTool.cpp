#include "templates/CstTool.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/Gbk.h"
#include "platform/NumberText.h"
#include "templates/FileBytes.h"
#include "templates/FormulaEvaluator.h"
#include "templates/TemplateLibrary.h"

namespace templates {
namespace {

constexpr int kDone = 0;
constexpr int kRefused = 1;
constexpr int kUsage = 2;

const char* const kUsageText =
    "usage: cstool print LIBRARY [--evaluate]\n"
    "       cstool roundtrip INPUT OUTPUT\n"
    "       cstool new OUTPUT\n"
    "       cstool eval FORMULA [NAME=VALUE ...]\n";

// A stored text as people read it, quoted. ASCII reads the same in both encodings and is
// taken as it stands: a conversion costs far more than the text, and most formulas are ASCII.
std::string Shown(const std::string& gbk) {
    const bool ascii = std::all_of(gbk.begin(), gbk.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return "\"" + (ascii ? gbk : vantry::GbkToUtf8Lossy(gbk)) + "\"";
}

std::string Num(double v) {
    return vantry::NumberToText(v);
}

void PrintTemplate(std::ostream& out, std::size_t index, const COrnavObj& t) {
    out << "[" << index + 1 << "] " << Shown(t.m_strName) << "  category " << t.m_nType1;
    if (!CategoryName(t.m_nType1).empty())
        out << " " << CategoryName(t.m_nType1);
    out << ", number " << t.m_nType2 << "\n";
    out << "    top width    " << Shown(t.m_strTopWidth) << " = " << Num(t.m_dTopWidth) << "\n";
    out << "    bottom width " << Shown(t.m_strBottomWidth) << " = " << Num(t.m_dBottomWidth)
        << "\n";
    out << "    height       " << Shown(t.m_strHeight) << " = " << Num(t.m_dHeight) << "\n";
    BITMAP bm;
    if (t.m_bitmap.GetBitmap(&bm))
        out << "    picture " << bm.bmWidth << " x " << bm.bmHeight << ", " << bm.bmBitsPixel
            << " bits per pixel, " << bm.bmWidthBytes << " bytes per row\n";
    else
        out << "    no picture\n";
    out << "    parameters " << t.m_listParam.size() << "\n";
    for (const CCrossParam& p : t.m_listParam)
        out << "      " << Shown(p.m_strName) << " default " << Num(p.m_dDefault) << ", value "
            << Num(p.m_dValue) << "\n";
    out << "    arcs " << t.m_listArc.size() << "\n";
    for (const CCrossArc& a : t.m_listArc)
        out << "      centre (" << Shown(a.m_strCenterX) << ", " << Shown(a.m_strCenterY) << ") = ("
            << a.m_nCenterX << ", " << a.m_nCenterY << "), radius " << Shown(a.m_strRadius) << " = "
            << a.m_nRadius << ", start " << Shown(a.m_strStartAngle) << " = "
            << Num(a.m_dStartAngle) << ", sweep " << Shown(a.m_strEndAngle) << " = "
            << Num(a.m_dEndAngle) << "\n";
    out << "    lines " << t.m_listLine.size() << "\n";
    for (const CCrossLine& l : t.m_listLine)
        out << "      (" << Shown(l.m_strStartX) << ", " << Shown(l.m_strStartY) << ") -> ("
            << Shown(l.m_strEndX) << ", " << Shown(l.m_strEndY) << ") = (" << l.m_nStartX << ", "
            << l.m_nStartY << ") -> (" << l.m_nEndX << ", " << l.m_nEndY << ")\n";
    out << "    polygons " << t.m_listPolygon.size() << "\n";
    for (const CCrossPolygon& p : t.m_listPolygon) {
        out << "      " << Shown(p.m_strName) << ", " << p.m_nPointCount << " vertices\n";
        for (const CPointFormula& f : p.m_listFormula)
            out << "        formula (" << Shown(f.m_strX) << ", " << Shown(f.m_strY) << ")\n";
        for (const CPoint& pt : p.m_listPoint)
            out << "        vertex (" << pt.x << ", " << pt.y << ")\n";
    }
}

bool ReadFile(const std::string& path, std::string& bytes, std::ostream& err) {
    std::optional<std::string> read = ReadFileBytes(path);
    if (!read) {
        err << "cstool: cannot open or read " << path << "\n";
        return false;
    }
    bytes = std::move(*read);
    return true;
}

int Print(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const bool evaluate = args.size() == 3 && args[2] == "--evaluate";
    if (args.size() != 2 && !evaluate) {
        err << kUsageText;
        return kUsage;
    }
    std::string bytes;
    if (!ReadFile(args[1], bytes, err))
        return kRefused;
    CTemplateLibrary library;
    std::size_t used = 0;
    try {
        used = ReadTemplateLibrary(bytes, library);
    } catch (const CstFormatError& e) {
        err << "cstool: " << args[1] << ": " << e.what() << "\n";
        return kRefused;
    }
    out << "library " << args[1] << ", " << bytes.size() << " bytes\n";
    if (used < bytes.size())
        out << "  " << bytes.size() - used << " bytes after the last template are ignored\n";
    out << "current template: category " << library.m_nCurType1 << ", number "
        << library.m_nCurType2 << "\n";
    out << "templates " << library.m_listTemplates.size() << "\n";
    for (std::size_t i = 0; i < library.m_listTemplates.size(); ++i) {
        COrnavObj& t = library.m_listTemplates[i];
        if (evaluate)
            t.Evaluate(1.0, false);
        PrintTemplate(out, i, t);
    }
    return kDone;
}

int RoundTrip(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 3) {
        err << kUsageText;
        return kUsage;
    }
    std::string bytes;
    if (!ReadFile(args[1], bytes, err))
        return kRefused;
    try {
        CTemplateLibrary library;
        ReadTemplateLibrary(bytes, library);
        const std::string written = WriteTemplateLibrary(library);
        SaveTemplateLibraryFile(args[2], library);
        out << "wrote " << args[2] << ", " << written.size() << " bytes, ";
        if (written == bytes) {
            out << "byte-identical to the input\n";
        } else {
            std::size_t at = 0;
            while (at < written.size() && at < bytes.size() && written[at] == bytes[at])
                ++at;
            out << "differs from the input from byte " << at << "\n";
        }
    } catch (const CstError& e) {
        err << "cstool: " << e.what() << "\n";
        return kRefused;
    }
    return kDone;
}

int New(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 2) {
        err << kUsageText;
        return kUsage;
    }
    try {
        SaveTemplateLibraryFile(args[1], CTemplateLibrary{});
    } catch (const CstError& e) {
        err << "cstool: " << e.what() << "\n";
        return kRefused;
    }
    out << "wrote the empty library " << args[1] << "\n";
    return kDone;
}

int Eval(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() < 2) {
        err << kUsageText;
        return kUsage;
    }
    COrnavObj obj;
    std::string formula;
    try {
        formula = vantry::Utf8ToGbk(args[1]);
        for (std::size_t i = 2; i < args.size(); ++i) {
            const auto eq = args[i].find('=');
            const auto value = eq == std::string::npos
                                   ? std::nullopt
                                   : vantry::TextToNumber(args[i].substr(eq + 1));
            if (!value || eq == 0) {
                err << "cstool: a parameter is NAME=VALUE with a number as value: " << args[i]
                    << "\n";
                return kUsage;
            }
            CCrossParam p;
            p.m_strName = vantry::Utf8ToGbk(args[i].substr(0, eq));
            p.m_dDefault = *value;
            obj.m_listParam.push_back(p);
        }
    } catch (const vantry::EncodingError& e) {
        err << "cstool: " << e.what() << "\n";
        return kUsage;
    }
    const std::string text = obj.SubstituteParams(formula, false);
    out << "text  " << vantry::GbkToUtf8Lossy(text) << "\n";
    CFormulaEvaluator evaluator(text);
    evaluator.Parse();
    if (evaluator.m_nErrorIndicator) {
        out << "error " << evaluator.ErrorText() << "\n";
        return kRefused;
    }
    out << "value " << vantry::NumberToText(evaluator.m_dResult, 15) << "\n";
    return kDone;
}

}  // namespace

int RunCstTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << kUsageText;
        return kUsage;
    }
    const std::string& command = args[0];
    if (command == "print")
        return Print(args, out, err);
    if (command == "roundtrip")
        return RoundTrip(args, out, err);
    if (command == "new")
        return New(args, out, err);
    if (command == "eval")
        return Eval(args, out, err);
    err << kUsageText;
    return kUsage;
}

}  // namespace templates
