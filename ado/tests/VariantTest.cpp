// The conversion table of variant types: every row worked out from the conversion rules.
#include "ado/AdoConnection.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>

namespace {

struct Row {
    const char* what;
    CVariant value;
    bool b;
    BYTE byte;
    short s;
    long l;
    double d;
    const char* text;
};

CVariant Bits(VARTYPE vt, std::int64_t bits) {
    return CVariant::OfBits(vt, bits);
}
CVariant Real(VARTYPE vt, double v) {
    return CVariant::OfDouble(vt, v);
}
CVariant Typed(VARTYPE vt) {
    CVariant v;
    v.vt = vt;
    return v;
}

TEST(VariantConversion, FollowsTheTableForEveryType) {
    const COleDateTime date(2024, 3, 5, 14, 30, 15);
    const Row rows[] = {
        {"empty", CVariant(), false, 0, 0, 0, 0.0, ""},
        {"null", CVariant::Null(), false, 0, 0, 0, 0.0, ""},
        {"I2", CVariant(short{-7}), false, 0, -7, -7, -7.0, "-7"},
        {"I4", CVariant(70000), false, 0, 0, 70000, 70000.0, "70000"},
        {"INT", Bits(VT_INT, 5), false, 0, 0, 5, 5.0, "5"},
        // VT_UI4 0xFFFFFFFF: the 32 bits, read as signed where the table says so.
        {"UI4", Bits(VT_UI4, 0xFFFFFFFFLL), false, 0, 0, -1, -1.0, "-1"},
        // 1.5 + 0.5 = 2.0 -> 2.
        {"R4", CVariant(1.5f), false, 0, 0, 2, 1.5, "1.5000"},
        {"R8 2.5", CVariant(2.5), false, 0, 0, 3, 2.5, "2.50000000"},
        {"R8 2.4", CVariant(2.4), false, 0, 0, 2, 2.4, "2.40000000"},
        // -2.5 + 0.5 = -2.0 -> -2; -2.7 + 0.5 = -2.2 -> -2 (toward zero).
        {"R8 -2.5", CVariant(-2.5), false, 0, 0, -2, -2.5, "-2.50000000"},
        {"R8 -2.7", CVariant(-2.7), false, 0, 0, -2, -2.7, "-2.70000000"},
        // Currency 12.5 = 125000 units; the system rounds halves to even: 12.
        {"CY", Bits(VT_CY, 125000), false, 0, 0, 12, 12.5, "12.5"},
        {"DECIMAL", Real(VT_DECIMAL, 3.5), false, 0, 0, 4, 3.5, "3.50000000"},
        {"DATE", Real(VT_DATE, date.m_dt), false, 0, 0, 0, 0.0, "2024-03-05 14:30:15"},
        {"BSTR", CVariant("12abc"), false, 0, 0, 12, 12.0, "12abc"},
        {"BSTR exponent", CVariant(" 3.75e1x"), false, 0, 0, 3, 37.5, " 3.75e1x"},
        {"LPSTR",
         [] {
             CVariant v("-4");
             v.vt = VT_LPSTR;
             return v;
         }(),
         false, 0, 0, -4, -4.0, "-4"},
        {"BOOL true", CVariant(true), true, 0, -1, -1, -1.0, "TRUE"},
        {"BOOL false", CVariant(false), false, 0, 0, 0, 0.0, "FALSE"},
        {"UI1", CVariant(BYTE{200}), false, 200, 200, 200, 200.0, "200"},
        {"I1", Bits(VT_I1, 200), false, 200, 200, 200, 200.0, "200"},
        // 40000 in 16 bits read as signed is 40000 - 65536 = -25536.
        {"UI2", Bits(VT_UI2, 40000), false, 0, -25536, -25536, -25536.0, "40000"},
        // 0x100000005: the low 32 bits are 5.
        {"I8", Bits(VT_I8, 0x100000005LL), false, 0, 0, 0, 0.0, "5"},
        {"UINT", Bits(VT_UINT, 0xFFFFFFFELL), false, 0, 0, 0, 0.0, "-2"},
        {"VOID", Bits(VT_VOID, 0xabcd), false, 0, 0, 0, 0.0, "    abcd"},
        {"byte array", CVariant::ByteArray({1, 2, 3}), false, 0, 0, 0, 0.0, "[BLOB]"},
        {"BLOB", Typed(VT_BLOB), false, 0, 0, 0, 0.0, "[BLOB]"},
        {"BLOB_OBJECT", Typed(VT_BLOB_OBJECT), false, 0, 0, 0, 0.0, "[BLOB]"},
        {"DISPATCH", Typed(VT_DISPATCH), false, 0, 0, 0, 0.0, "UN_KNOW"},
        {"ERROR", Typed(VT_ERROR), false, 0, 0, 0, 0.0, "UN_KNOW"},
        {"type 64", Typed(64), false, 0, 0, 0, 0.0, "UN_KNOW"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(VariantToBool(r.value), r.b);
        EXPECT_EQ(VariantToByte(r.value), r.byte);
        EXPECT_EQ(VariantToShort(r.value), r.s);
        EXPECT_EQ(VariantToLong(r.value), r.l);
        EXPECT_DOUBLE_EQ(VariantToDouble(r.value), r.d);
        EXPECT_EQ(VariantToString(r.value), r.text);
    }
}

TEST(VariantConversion, FailuresOfTheSystemConversionReachTheCaller) {
    // 3e9 does not fit a 4-byte integer.
    EXPECT_THROW(VariantToLong(CVariant::OfBits(VT_CY, 30000000000000LL)), CComError);
    EXPECT_THROW(VariantToLong(CVariant::OfDouble(VT_DECIMAL, 3e9)), CComError);
    // A double out of range is no undefined behaviour: the processor's "integer indefinite".
    EXPECT_EQ(VariantToLong(CVariant(1e12)), INT32_MIN);
    EXPECT_EQ(VariantToLong(CVariant("99999999999")), INT32_MAX);
}

TEST(VariantConversion, NumbersAreWrittenTheSameUnderAnyLocale) {
    // The engine formats with the C locale's decimal point whatever the user's locale is.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale installed";
    EXPECT_EQ(VariantToString(CVariant(1.5)), "1.50000000");
    EXPECT_DOUBLE_EQ(VariantToDouble(CVariant("0.25")), 0.25);
    std::setlocale(LC_NUMERIC, "C");
}

TEST(VariantConversion, DatesAndCurrencyHaveNullStatusForOtherTypes) {
    // 2024-03-05 is day 45356 after 1899-12-30 (2024-01-01 is 45292, plus 31 + 29 + 4);
    // 14:30:15 is 52215 s of 86400.
    const COleDateTime date(2024, 3, 5, 14, 30, 15);
    EXPECT_NEAR(date.m_dt, 45356.0 + 52215.0 / 86400.0, 1e-9);
    const COleDateTime read = VariantToDateTime(CVariant::OfDouble(VT_DATE, date.m_dt));
    EXPECT_EQ(read.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(read.Format("%Y-%m-%d %H:%M:%S"), "2024-03-05 14:30:15");
    EXPECT_EQ(VariantToDateTime(CVariant(45356.0)).GetStatus(), COleDateTime::null);
    EXPECT_EQ(VariantToDateTime(CVariant(45356.0)).m_dt, 0.0);

    const COleCurrency money = VariantToCurrency(CVariant::OfBits(VT_CY, 125000));
    EXPECT_EQ(money.GetStatus(), COleCurrency::valid);
    EXPECT_EQ(money.m_cur, 125000);
    EXPECT_EQ(VariantToCurrency(CVariant(12.5)).GetStatus(), COleCurrency::null);
    EXPECT_EQ(VariantToCurrency(CVariant(12.5)).m_cur, 0);
}

TEST(VariantConversion, DateBeforeDayZeroKeepsItsTimeAsMagnitude) {
    // -1.25 is one day before 1899-12-30 at 06:00.
    EXPECT_EQ(COleDateTime(-1.25).Format("%Y-%m-%d %H:%M:%S"), "1899-12-29 06:00:00");
    // The range of dates. 2000-01-01 is day 36526 and 400 years hold 146097 days, so
    // 10000-01-01 is 36526 + 20 x 146097 = 2958466 and 9999-12-31 is day 2958465. From
    // 0100-01-01 to 2000-01-01: 1600 years (4 x 146097 = 584388 days) and the years 100 to
    // 399 (300 x 365 + 72 leap days = 109572), so 0100-01-01 is 36526 - 693960 = -657434.
    EXPECT_EQ(COleDateTime(2958465.5).Format("%Y-%m-%d %H:%M:%S"), "9999-12-31 12:00:00");
    EXPECT_EQ(COleDateTime(-657434.0).Format("%Y-%m-%d %H:%M:%S"), "0100-01-01 00:00:00");
    // Beyond it a date value is no date: it writes nothing instead of overflowing.
    for (double beyond : {2958466.0, -657435.0, 1e300, -1e300, std::nan("")}) {
        SCOPED_TRACE(beyond);
        EXPECT_EQ(VariantToString(CVariant::OfDouble(VT_DATE, beyond)), "");
        EXPECT_EQ(COleDateTime(beyond).GetYear(), 0);
    }
    COleDateTime bad;
    EXPECT_EQ(bad.SetDateTime(2023, 2, 29, 0, 0, 0), 1);
    EXPECT_EQ(bad.GetStatus(), COleDateTime::invalid);
}

}  // namespace
