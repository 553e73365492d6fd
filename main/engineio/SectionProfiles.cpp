// The section-profile aid: the node-line profiles of section types 1 and 2 brought onto
// a common set of heights and appended to the input deck.

#include <QString>
#include <algorithm>
#include <fstream>

#include "main/engineio/DeckRecords.h"
#include "main/engineio/DeckText.h"
#include "main/engineio/InputDeckWriter.h"
#include "main/project/ProjectDb.h"
#include "main/tables/InputTables.h"

namespace vantry::engineio {
namespace {

bool hasHeight(const std::vector<ProfilePoint>& profile, double h) {
    return std::any_of(profile.begin(), profile.end(),
                       [h](const ProfilePoint& p) { return p.height == h; });
}

// Adds to `merged` every height of `heights` that `own` lacks and that lies strictly between
// two consecutive rows of `own`, with the width interpolated in those two rows. A height
// outside own's range is left out.
void addHeights(const std::vector<ProfilePoint>& heights, const std::vector<ProfilePoint>& own,
                std::vector<ProfilePoint>& merged) {
    for (const ProfilePoint& p : heights) {
        const double h = p.height;
        if (hasHeight(own, h))
            continue;
        for (size_t j = 0; j + 1 < own.size(); ++j) {
            const ProfilePoint& a = own[j];
            const ProfilePoint& b = own[j + 1];
            if (a.height < h && h < b.height) {
                merged.push_back(
                    {h, a.width + (h - a.height) * (b.width - a.width) / (b.height - a.height)});
                break;
            }
        }
    }
}

void sortByHeight(std::vector<ProfilePoint>& profile) {
    std::stable_sort(
        profile.begin(), profile.end(),
        [](const ProfilePoint& a, const ProfilePoint& b) { return a.height < b.height; });
}

std::vector<ProfilePoint> profileOf(QSqlDatabase db, int sectionType) {
    const QString table = QString::fromStdString(SectionNodeTableName(sectionType));
    // The aid needs section types 1 and 2: a project of one section type has no second
    // profile to bring onto common heights.
    if (!TableExists(db, table))
        throw DeckError(
            QStringLiteral("截面类型%1没有节线（项目中没有表 %2），无法对齐截面1和截面2的轮廓")
                .arg(sectionType)
                .arg(table)
                .toStdString());
    std::vector<ProfilePoint> profile;
    // In the table's stored order: the pairs a height is interpolated in are consecutive
    // rows as stored.
    for (const auto& row : SelectAll(
             db, QStringLiteral("select * from %1 order by rowid").arg(QuoteIdentifier(table))))
        profile.push_back({DoubleField(row, QStringLiteral("至下缘高度")),
                           DoubleField(row, QStringLiteral("初始宽度"))});
    return profile;
}

}  // namespace

MergedProfiles MergeSectionProfiles(const std::vector<ProfilePoint>& first,
                                    const std::vector<ProfilePoint>& second) {
    MergedProfiles merged{first, second};
    addHeights(first, second, merged.second);
    // Heights that profile 1 gave to profile 2 are its own and are passed over here.
    addHeights(std::vector<ProfilePoint>(merged.second), first, merged.first);
    sortByHeight(merged.first);
    sortByHeight(merged.second);
    return merged;
}

std::string SectionProfileText(const MergedProfiles& merged) {
    std::string text;
    for (const auto* profile : {&merged.second, &merged.first})
        for (const ProfilePoint& p : *profile)
            text += DeckReal(p.height) + "     " + DeckReal(p.width) + "\r\n";
    return text;
}

void AppendSectionProfiles(QSqlDatabase db, const std::filesystem::path& programDir) {
    const std::string text =
        SectionProfileText(MergeSectionProfiles(profileOf(db, 1), profileOf(db, 2)));
    const auto file = programDir / "input.dat";
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out)
        throw DeckError(QStringLiteral("无法写入计算数据文件 %1")
                            .arg(QString::fromStdString(file.string()))
                            .toStdString());
}

}  // namespace vantry::engineio
