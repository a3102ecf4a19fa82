#include "carvanta/Recognize.h"

#include "carvanta/CoreModels/RecognitionInput.h"
#include "carvanta/CoreModels/RecognitionOutput.h"
#include "carvanta/CoreModels/iImageOutput.h"
#include "carvanta/UnitModels/FatAnalysis.h"
#include "carvanta/UnitModels/FreedMemory.h"
#include "lumivex/Capture/DecodeLimit.h"

#include <QByteArray>
#include <QString>

#include <opencv2/core/utility.hpp>

#include <memory>

namespace
{
const int32_t recordFilled = 1;
const int32_t analysisFailed = -1;

QString fromUtf16(const unsigned short* text)
{
    return text == nullptr ? QString() : QString::fromUtf16(text);
}

QString fromUtf8(const char* text)
{
    return text == nullptr ? QString() : QString::fromUtf8(text);
}

void writePoint(RecognizeResultPoint& target, const RecognizedPoint& point)
{
    target.x = point.x;
    target.y = point.y;
    target.confidence = point.confidence;
}

// A rejected image reports no points, only its identifier, weight and code.
void writeImage(RecognizeResult* record, int index, iImageOutput* image)
{
    RecognizeResultPoint* points = record->points[index];
    const Carvanta::Status::Code code = image->getStatusCode();
    if (code <= 0) {
        for (int i = 0; i < 3; ++i) {
            points[i] = RecognizeResultPoint{-1.0, -1.0, -1};
        }
    } else {
        writePoint(points[0], image->getPoint1());
        writePoint(points[1], image->getPoint2());
        writePoint(points[2], image->getPoint3());
    }
    record->id[index] = image->getId();
    record->weight[index] = image->getWeight();
    record->statusCode[index] = code;
}

// OpenCV's parallel loops would hand the work to a pool of worker threads;
// the analysis runs on the caller's thread alone. OpenCV keeps this setting
// for the whole process, so it is made once, before the first analysis, and
// never while an analysis of another thread runs.
void stayOnCallersThread()
{
    static const bool sequential = [] {
        cv::setNumThreads(0);
        return true;
    }();
    (void)sequential;
}

void recognize(const unsigned short* path1, const unsigned short* path2, RecognizeResult* record)
{
    stayOnCallersThread();
    const std::unique_ptr<FatAnalysis> analysis(new FatAnalysis);
    {
        RecognitionInput input;
        input.setPath1(fromUtf16(path1));
        input.setPath2(fromUtf16(path2));
        analysis->setInput(&input);
    }
    if (!analysis->compute()) {
        record->flag = analysisFailed;
        return;
    }
    iRecognitionOutput* output = analysis->getOutput();
    writeImage(record, 0, output->getImage1());
    writeImage(record, 1, output->getImage2());
    record->flag = recordFilled;
}

// A C host cannot catch: whatever OpenCV, Qt or the allocator throws stops
// at this boundary.
template <class Work, class Failed>
auto guarded(Work work, Failed failed) noexcept -> decltype(work())
{
    try {
        return work();
    } catch (...) {
        return failed();
    }
}
}

void CARVANTA_STDCALL Recognize(const unsigned short* path1, const unsigned short* path2, RecognizeResult* result)
{
    if (result == nullptr) {
        return;
    }
    guarded([&] { recognize(path1, path2, result); }, [&] { result->flag = analysisFailed; });
    // What the analysis freed is given back before the host goes on.
    FreedMemory::giveBack();
}

int64_t CARVANTA_STDCALL SetMaxImagePixels(int64_t pixels)
{
    return DecodeLimit::setMaxPixels(pixels);
}

const char* CARVANTA_STDCALL StrReplace(const char* text, const char* before, const char* after)
{
    // The host copies the text before its next call on the same thread.
    static thread_local QByteArray replaced;
    return guarded(
        [&]() -> const char* {
            replaced = fromUtf8(text).replace(fromUtf8(before), fromUtf8(after), Qt::CaseSensitive).toUtf8();
            return replaced.constData();
        },
        [&]() -> const char* {
            replaced.clear();
            return "";
        });
}
