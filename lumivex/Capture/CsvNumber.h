#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

// The number in one cell of a thermal CSV export, given a stretch of text at
// a time and never held whole: a cell may be as long as its file. The value
// is the one QString::toDouble gives the whole cell once every "," is a "."
// (white space around the number ignored, one sign, one decimal point, an
// optional exponent), or 0 where toDouble finds no number or no finite one.
class LUMIVEX_EXPORT CsvNumber
{
    INSTANCE_COUNTED

public:
    CsvNumber();

    // Starts a new, empty cell.
    void reset();
    // The next stretch of the cell's text.
    void add(QStringView text);
    // The value of the text given since the last reset.
    double value();
    // Whether the value stays what it is whatever text follows: a cell that
    // can be no number.
    bool decided() const { return part == Part::Invalid; }

private:
    // Where the text given so far stands in the syntax of a number.
    enum class Part
    {
        Start,        // white space only
        Sign,         // after the mantissa's sign
        PointOnly,    // a decimal point with no digit before it
        Integer,      // in the digits before the point
        Fraction,     // after the point, with a digit on either side
        ExponentMark, // after "e" or "E"
        ExponentSign, // after the exponent's sign
        Exponent,     // in the exponent's digits
        Trailing,     // white space after a whole number
        Invalid       // no number, whatever follows
    };

    // toDouble rounds a number by its first 772 significant digits and
    // whether any digit after them is not 0; keeping a few more decides
    // the same.
    static constexpr int keptDigits = 800;

    void step(QChar c);
    void digit(char d);
    void mantissaDigit(char d, bool afterPoint);
    void space();
    void sign(bool negative);
    void point();
    void exponentMark();
    double exactValue(qint64 exponent) const;

    Part part;
    bool negative;
    // The significant digits, from the first that is not 0, up to keptDigits.
    char digits[keptDigits];
    int digitCount;
    // A digit after the kept ones is not 0.
    bool droppedNonZero;
    // Digits before the point from the first significant one on, kept or not.
    qint64 integerDigits;
    // Zeros right after the point while no significant digit has come.
    qint64 leadingFractionZeros;
    bool exponentNegative;
    qint64 exponent;
    QString text;
};
