#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Capture/CsvNumber.h"
#include "lumivex/Capture/LinePieceReader.h"
#include "lumivex/LumivexExport.h"

#include <opencv2/core/mat.hpp>

class QTextStream;

// One frame of a thermal-camera CSV export, read as ImageRead::readFlirCSV
// describes, at the cost of the frame and one piece of a line: the cells a
// frame needs are read as they come, the rest of each line is skipped in
// pieces, and a frame of more pixels than DecodeLimit allows is refused
// before any matrix is made, its lines taken all the same.
class LUMIVEX_EXPORT CsvFrameReader
{
    INSTANCE_COUNTED

public:
    // Reads stream, which must stay valid, in pieces of pieceChars
    // characters (see LinePieceReader).
    explicit CsvFrameReader(QTextStream& stream, int pieceChars = LinePieceReader::defaultPieceChars);

    // The next `rows` lines as a frame of rows x cols of the given type,
    // byte c of row r the pixel of cell c of line r; an empty matrix when
    // the stream ends inside the frame, a line holds fewer than cols cells,
    // a size is below 1 or the frame is too large.
    cv::Mat read(int rows, int cols, int type, int min, int max);

    // A value as a pixel: below min 0, above max 255, else value / max * 255
    // truncated to 16 bits, of which the low 8 bits count.
    static unsigned char scaledPixel(double value, int min, int max);

private:
    bool readRow(uchar* row);
    int addCells(QStringView piece, uchar* row, int c);
    void skipLines(int count);
    void skipLine();

    QTextStream& stream;
    LinePieceReader line;
    CsvNumber cell;
    // Of the frame being read.
    int cols = 0;
    int min = 0;
    int max = 0;
};
