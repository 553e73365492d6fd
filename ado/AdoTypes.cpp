#include "ado/AdoTypes.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// 1899-12-30, day 0 of the date value, counted from 1970-01-01.
constexpr long long kDayZero = -25569;

struct Parts {
    int year, month, day, hour, minute, second;
};

// Dates from 0100-01-01 to 9999-12-31 (day -657434 to day 2958465 and its fraction).
bool InRange(double dt) {
    return dt > -657435.0 && dt < 2958466.0;
}

// The date value's day is its integer part toward zero; its time is the fraction's magnitude
// (so -1.25 is 1899-12-29 06:00). Rounded to the second. A value outside the range of dates
// (or not a number) gives all parts 0.
Parts Split(double dt) {
    if (!InRange(dt))
        return Parts{};
    double day = std::trunc(dt);
    long long seconds = std::llround(std::fabs(dt - day) * 86400.0);
    if (seconds >= 86400) {
        seconds -= 86400;
        day += dt < 0 ? -1 : 1;
    }
    Parts p{};
    CivilFromDays(static_cast<long long>(day) + kDayZero, p.year, p.month, p.day);
    p.hour = static_cast<int>(seconds / 3600);
    p.minute = static_cast<int>(seconds / 60 % 60);
    p.second = static_cast<int>(seconds % 60);
    return p;
}

}  // namespace

int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1] ||
        (month == 2 && day == 29 && !leap) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59) {
        m_dt = 0.0;
        m_status = invalid;
        return 1;
    }
    const double days = static_cast<double>(
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kDayZero);
    const double time = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    m_dt = days >= 0 ? days + time : days - time;
    m_status = valid;
    return 0;
}

int COleDateTime::GetYear() const {
    return Split(m_dt).year;
}
int COleDateTime::GetMonth() const {
    return Split(m_dt).month;
}
int COleDateTime::GetDay() const {
    return Split(m_dt).day;
}
int COleDateTime::GetHour() const {
    return Split(m_dt).hour;
}
int COleDateTime::GetMinute() const {
    return Split(m_dt).minute;
}
int COleDateTime::GetSecond() const {
    return Split(m_dt).second;
}

CString COleDateTime::Format(const char* format) const {
    if (!InRange(m_dt))
        return CString();  // no date to write
    const Parts p = Split(m_dt);
    std::string out;
    char buf[16];
    for (const char* c = format; *c; ++c) {
        if (*c != '%' || !c[1]) {
            out += *c;
            continue;
        }
        ++c;
        switch (*c) {
            case 'Y':
                std::snprintf(buf, sizeof buf, "%04d", p.year);
                break;
            case 'm':
                std::snprintf(buf, sizeof buf, "%02d", p.month);
                break;
            case 'd':
                std::snprintf(buf, sizeof buf, "%02d", p.day);
                break;
            case 'H':
                std::snprintf(buf, sizeof buf, "%02d", p.hour);
                break;
            case 'M':
                std::snprintf(buf, sizeof buf, "%02d", p.minute);
                break;
            case 'S':
                std::snprintf(buf, sizeof buf, "%02d", p.second);
                break;
            case '%':
                std::strcpy(buf, "%");
                break;
            default:
                std::snprintf(buf, sizeof buf, "%%%c", *c);
                break;
        }
        out += buf;
    }
    return out;
}

bool COleDateTime::ParseDateTime(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
    const char* t = text.c_str();
    if (std::sscanf(t, "%4d-%2d-%2d%n", &y, &mo, &d, &used) != 3 || used != 10)
        return false;
    t += used;
    if (*t == ' ' || *t == 'T') {
        int more = 0;
        if (std::sscanf(t + 1, "%2d:%2d%n", &h, &mi, &more) != 2 || more != 5)
            return false;
        t += 1 + more;
        if (*t == ':') {
            if (std::sscanf(t + 1, "%2d%n", &s, &more) != 1 || more != 2)
                return false;
            t += 1 + more;
        }
    }
    if (*t)
        return false;
    COleDateTime parsed;
    if (parsed.SetDateTime(y, mo, d, h, mi, s) != 0)
        return false;
    *this = parsed;
    return true;
}

long CBitmap::GetWidth() const {
    if (m_dib.size() < 12)
        return 0;
    std::int32_t w;
    std::memcpy(&w, m_dib.data() + 4, 4);
    return w;
}

long CBitmap::GetHeight() const {
    if (m_dib.size() < 12)
        return 0;
    std::int32_t h;
    std::memcpy(&h, m_dib.data() + 8, 4);
    return h;
}
