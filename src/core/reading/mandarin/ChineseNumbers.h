#pragma once

#include <QString>
#include <QStringView>

namespace vellora {

// How Mandarin says numbers written with ASCII digits.
namespace chinese_numbers {

// An integer as a Mandarin cardinal: grouped by 万 and 亿, one 零 for each gap,
// 十 without 一 at the very start (十二, but 一百一十), 两 before 千 and for a
// lone 2 before 万 or 亿 (两千, 两万). digits are ASCII digits without a sign.
// A number with a leading zero ("007") or longer than 16 digits is said digit by
// digit.
QString cardinal(QStringView digits);

// Each digit on its own ("2024" -> 二零二四); with yao, 1 is 幺 as in telephone numbers.
QString digitByDigit(QStringView digits, bool yao = false);

// "12345" and "67" -> 一万二千三百四十五点六七: the fraction is said digit by digit.
QString decimal(QStringView integerDigits, QStringView fractionDigits);

// A cardinal that is counted: 2 is 两 (两个, 两点), every other number is cardinal().
QString counted(QStringView digits);

} // namespace chinese_numbers
} // namespace vellora
