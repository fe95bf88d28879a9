#include <gtest/gtest.h>
#include "components/VlmDates.h"

TEST(VlmDates, SumDias)
{
    struct Case { QDate d; int n; QDate r; };
    const Case a[] = {
        {{2025, 1, 15}, 45, {2025, 3, 2}},    // 15-02 plus 15 days
        {{2024, 1, 15}, 45, {2024, 3, 1}},    // leap year
        {{2025, 1, 31}, 30, {2025, 2, 28}},   // held to the month's last day
        {{2024, 1, 31}, 30, {2024, 2, 29}},
        {{2025, 3, 10}, 30, {2025, 4, 10}},   // 30 is one calendar month
        {{2025, 3, 10}, 29, {2025, 4, 8}},    // 29 is 29 days
        {{2025, 11, 20}, 60, {2026, 1, 20}},  // into the next year
        {{2025, 12, 31}, 0, {2025, 12, 31}},
        {{2025, 6, 15}, 400, {2026, 7, 25}},  // 13 months and 10 days, past one wrap
        {{2025, 3, 31}, -30, {2025, 2, 28}},  // backwards
    };
    for (const Case& c : a)
        EXPECT_EQ(SUMDIAS(c.d, c.n), c.r) << c.d.toString(Qt::ISODate).toStdString() << " + " << c.n;
    EXPECT_FALSE(SUMDIAS(QDate(), 10).isValid());
}

TEST(VlmDates, SumMin)
{
    struct Case { const char* cTime; int n; bool lRound; const char* cResult; };
    const Case a[] = {
        {"10:50", 15, true, "11:00"},      // 11:05 rounded down to a multiple of 15
        {"10:50", 15, false, "11:05"},
        {"23:55:10", 10, false, "00:05:10"},
        {"23:55:10", 10, true, "00:00:10"},
        {"00:05", -10, false, "23:55"},
        {"08:00", 30, true, "08:30"},
        {"8", 5, false, "08:05"},          // missing fields count 0
        {"12:34", 0, true, "12:34"},       // no step: nothing to round to
    };
    for (const Case& c : a)
        EXPECT_EQ(SUMMIN(c.cTime, c.n, c.lRound), c.cResult) << c.cTime << " " << c.n;
}

TEST(VlmDates, SecondsAndLongDates)
{
    EXPECT_EQ(SECTOTIME(3725), "01:02:05");
    EXPECT_EQ(TIMETOSEC("01:02:05"), 3725);
    EXPECT_EQ(SECTOTIME(0), "00:00:00");
    EXPECT_EQ(TIMETOSEC(SECTOTIME(86399)), 86399);

    EXPECT_EQ(DTOL(QDate(2025, 3, 5)), "5 de Marzo de 2.025");
    EXPECT_EQ(DTOL(QDate(1999, 12, 31)), "31 de Diciembre de 1.999");
    EXPECT_EQ(DTOL(QDate(2024, 9, 1)), "1 de Septiembre de 2.024");
    EXPECT_EQ(DTOL(QDate()), "");
}

TEST(VlmDates, CtodEx)
{
    struct Case { const char* cDate; const char* cFormat; QDate r; };
    const Case a[] = {
        {"05-03-2025", "dd-mm-yyyy", {2025, 3, 5}},
        {"2025/03/05", "yyyy/mm/dd", {2025, 3, 5}},
        {"03-05-25", "mm-dd-yy", {2025, 3, 5}},
        {"05.03.60", "dd.mm.yy", {1960, 3, 5}},   // the 1960 window
        {"05.03.59", "dd.mm.yy", {2059, 3, 5}},
        {"31-02-2025", "dd-mm-yyyy", QDate()},    // no such day
        {"hoy", "dd-mm-yyyy", QDate()},
    };
    for (const Case& c : a)
        EXPECT_EQ(CTODEX(c.cDate, c.cFormat), c.r) << c.cDate;
}
