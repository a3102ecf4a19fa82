/*
 * Turns a CSV file into successive frames: the constructor opens the file and wraps it in a text
 * stream, and each read has ImageRead take the next block of lines where the last one stopped.
 * Stream position and index carry over between reads.
 */
#include "lumivex/Capture/CaptureFromFlirCSV.h"

#include "lumivex/Capture/ImageRead.h"
#include "lumivex/Capture/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <opencv2/core.hpp>

CaptureFromFlirCSV::CaptureFromFlirCSV(QString path, int minValue, int maxValue, int width, int height)
    : FrameSource(UNIT_CONSTRUCT_STRING), path(path), file(new QFile(path)), index(-1), minValue(minValue),
      maxValue(maxValue), width(width), height(height)
{
    // Anything but a regular file stays closed: a FIFO would block the open,
    // a device hands out endless bytes.
    if (RegularFile::open(path, *file)) {
        stream.reset(new QTextStream(file.get()));
    }
}

CaptureFromFlirCSV::~CaptureFromFlirCSV()
{
    // stream is declared before file, so implicit destruction would delete the QFile first; this
    // reset keeps the QTextStream from outliving its device.
    stream.reset();
    if (file->isOpen()) {
        file->close();
    }
}

bool CaptureFromFlirCSV::readNext(ReadFor, cv::Mat& frame, QString& name)
{
    if (index == -1) {
        if (stream == nullptr) {
            failRead("Cannot find CSV file ");
            return false;
        }
        index = 0;
    }
    if (stream->atEnd()) {
        setEndOfInput();
        return false;
    }
    frame = ImageRead().readFlirCSV(stream.get(), height, width, CV_8UC1, minValue, maxValue);
    if (frame.empty()) {
        failRead("Cannot read from CSV file ");
        return false;
    }
    // The first frame of a.csv is named a.csv-0; a failed read leaves the number unchanged.
    name = QFileInfo(path).fileName() + "-" + QString::number(index);
    ++index;
    return true;
}

void CaptureFromFlirCSV::failRead(const QString& what)
{
    // Both operations report under getFrame's name.
    setStatusMessage(UnitStatusError, "Error from CaptureFromFlirCSV::getFrame(): " + what + path);
}
