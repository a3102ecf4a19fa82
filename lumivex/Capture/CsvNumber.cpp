#include "lumivex/Capture/CsvNumber.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The syntax is toDouble's in the C locale, as measured on Qt 5.15 over
// every character: white space is what QChar::isSpace says; the signs are
// "+", "-" and U+2212 (minus sign); the digits are the ASCII ones; "5." and
// ".5" are numbers, "." is not; an exponent needs a digit. "nan" and "inf"
// give no finite value, and so count as no number here.
//
// A long cell is judged as toDouble judges it, without keeping it: white
// space before the number and after it costs nothing however long it is,
// zeros before the first significant digit only shift the decimal point
// ("0000...0001" is 1, "0.000...0001" is as small as its zeros make it), and
// digits after the first 800 significant ones count only for how far they
// move the point and whether one of them is not 0. An exponent saturates at
// 1073741823, as toDouble's does. A cell longer than a QString can hold
// (2^30 characters), which toDouble never sees, is read by the same rules
// with every digit counted.

namespace
{
constexpr qint64 exponentCeiling = std::numeric_limits<int>::max() / 2;
// Beyond this a value of at most 801 digits is infinite or 0 either way.
constexpr qint64 exponentClamp = 1000000;
// Up to 15 digits and ten to the 22nd a double holds exactly, so one
// multiplication or division of them rounds as toDouble rounds.
constexpr int exactDigits = 15;
constexpr double exactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr qint64 exactPowerCount = sizeof exactPowers / sizeof exactPowers[0];

bool isDigit(ushort u)
{
    return u >= '0' && u <= '9';
}
}

CsvNumber::CsvNumber()
{
    reset();
}

void CsvNumber::reset()
{
    part = Part::Start;
    negative = false;
    digitCount = 0;
    droppedNonZero = false;
    integerDigits = 0;
    leadingFractionZeros = 0;
    exponentNegative = false;
    exponent = 0;
}

// The steps run for every character: defined inline ahead of add so that
// they are inlined there, where members of an exported class would
// otherwise be called through the symbol table.
inline void CsvNumber::digit(char d)
{
    switch (part) {
    case Part::Start:
    case Part::Sign:
    case Part::Integer:
        part = Part::Integer;
        mantissaDigit(d, false);
        break;
    case Part::PointOnly:
    case Part::Fraction:
        part = Part::Fraction;
        mantissaDigit(d, true);
        break;
    case Part::ExponentMark:
    case Part::ExponentSign:
    case Part::Exponent:
        part = Part::Exponent;
        exponent = std::min(exponent * 10 + (d - '0'), exponentCeiling);
        break;
    default:
        part = Part::Invalid;
    }
}

inline void CsvNumber::mantissaDigit(char d, bool afterPoint)
{
    if (digitCount == 0 && d == '0') {
        leadingFractionZeros += afterPoint ? 1 : 0;
        return;
    }
    integerDigits += afterPoint ? 0 : 1;
    if (digitCount < keptDigits) {
        digits[digitCount++] = d;
    } else {
        droppedNonZero = droppedNonZero || d != '0';
    }
}

inline void CsvNumber::space()
{
    switch (part) {
    case Part::Start:
    case Part::Trailing:
        break;
    case Part::Integer:
    case Part::Fraction:
    case Part::Exponent:
        part = Part::Trailing;
        break;
    default:
        part = Part::Invalid;
    }
}

inline void CsvNumber::sign(bool minus)
{
    if (part == Part::Start) {
        part = Part::Sign;
        negative = minus;
    } else if (part == Part::ExponentMark) {
        part = Part::ExponentSign;
        exponentNegative = minus;
    } else {
        part = Part::Invalid;
    }
}

inline void CsvNumber::point()
{
    if (part == Part::Start || part == Part::Sign) {
        part = Part::PointOnly;
    } else if (part == Part::Integer) {
        part = Part::Fraction;
    } else {
        part = Part::Invalid;
    }
}

inline void CsvNumber::exponentMark()
{
    part = part == Part::Integer || part == Part::Fraction ? Part::ExponentMark : Part::Invalid;
}

inline void CsvNumber::step(QChar c)
{
    const ushort u = c.unicode();
    if (isDigit(u)) {
        digit(static_cast<char>(u));
    } else if (u == '+' || u == '-' || u == 0x2212) {
        sign(u != '+');
    } else if (u == '.' || u == ',') {
        point();
    } else if (u == 'e' || u == 'E') {
        exponentMark();
    } else if (c.isSpace()) {
        space();
    } else {
        part = Part::Invalid;
    }
}

void CsvNumber::add(QStringView stretch)
{
    for (const QChar c : stretch) {
        if (part == Part::Invalid) {
            return;
        }
        step(c);
    }
}

double CsvNumber::value()
{
    const bool whole = part == Part::Integer || part == Part::Fraction || part == Part::Exponent ||
                       part == Part::Trailing;
    if (!whole || digitCount == 0) {
        return 0;
    }
    // The value is the kept digits, a 1 for the dropped ones that are not 0,
    // as an integer, times ten to this power.
    const qint64 shown = digitCount + (droppedNonZero ? 1 : 0);
    const qint64 power = std::clamp(integerDigits - leadingFractionZeros + (exponentNegative ? -exponent : exponent) - shown,
                                    -exponentClamp, exponentClamp);
    if (!droppedNonZero && digitCount <= exactDigits && std::abs(power) < exactPowerCount) {
        return exactValue(power);
    }
    text.resize(0);
    text.append(QLatin1String(negative ? "-" : ""));
    text.append(QLatin1String(digits, digitCount));
    text.append(QLatin1String(droppedNonZero ? "1e" : "e"));
    text.append(QString::number(power));
    bool isNumber = false;
    const double v = text.toDouble(&isNumber);
    return isNumber && std::isfinite(v) ? v : 0;
}

double CsvNumber::exactValue(qint64 power) const
{
    double mantissa = 0;
    for (int i = 0; i < digitCount; ++i) {
        mantissa = mantissa * 10 + (digits[i] - '0');
    }
    const double scale = exactPowers[std::abs(power)];
    const double v = power < 0 ? mantissa / scale : mantissa * scale;
    return negative ? -v : v;
}
