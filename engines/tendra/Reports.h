#pragma once
// The report blocks of a girder kind: each check section's block, the tendon layout and
// coordinates, and the shear, deflection and quantity block. Every line goes to the report;
// the lines that carry numbers also go to fort.18 with their number fields only, in the same
// fields. A value too wide for its field, or not a number, prints as asterisks.
//
// The stage functions themselves (WriteSectionReport, WriteTendonReport,
// WriteShearDeflectionReport) are declared in Stages.h; this header holds what they share.

#include <string>

#include "engines/common/ReportText.h"

namespace tendra {

// One report line built from texts and number fields; echo() is the number fields alone.
class ReportLine {
  public:
    ReportLine& text(const std::string& s) {
        text_ += s;
        return *this;
    }
    ReportLine& number(const std::string& field) {
        text_ += field;
        echo_ += field;
        return *this;
    }
    const std::string& line() const { return text_; }
    const std::string& echo() const { return echo_; }

  private:
    std::string text_, echo_;
};

// The stations of the tendon-coordinate listing: 2 for a pre-tensioned girder, otherwise
// the half span in steps of 0.5 m, cut to an integer, plus 1.
int CoordinateStations(bool pretensioned, float span);

// Half length of a tendon from its guide points: the straight part from the anchor to the
// start of the bend, plus the arc R·θ and the level part X4 − X3 when the tendon is bent.
float TendonHalfLength(float x1, float y1, float x2, float y2, float x3, float x4, float radius,
                       float angle);

}  // namespace tendra
