/*
 * Cuts a region out of an image, with the region read from the Result at run time either as one
 * rectangle or as two corner points. Every public constructor ends in the private six-key one, and
 * the rectangle key it passes on decides the form: unitBody() reads the image, asks
 * usesRectangle() and leaves the remaining reads, the status check and the storing to
 * cutRectangle() or cutCorners().
 */
#include "stagewell/Models/SubMatrixWrapper.h"

#include "lumivex/Data/ImgOpenCV.h"

namespace
{
const char* const defaultInKey = "SubMatrixInput";
const char* const defaultTopLeftKey = "InputTopLeft";
const char* const defaultRightBottomKey = "InputRightBottom";
const char* const defaultRectKey = "InputRect";
const char* const defaultOutKey = "SubMatrixOutput";
// A rectangle key shorter than this selects the corner form.
const int shortestRectKey = 2;
}

// Six arguments select the private constructor; the empty rectangle key at the end chooses the
// corner form.
SubMatrixWrapper::SubMatrixWrapper(iSubMatrix* unit)
    : SubMatrixWrapper(unit, defaultInKey, defaultTopLeftKey, defaultRightBottomKey, defaultOutKey, QString())
{
}

SubMatrixWrapper::SubMatrixWrapper(iSubMatrix* unit, QString inKey, QString topLeftKey, QString rightBottomKey,
                                   QString outKey)
    : SubMatrixWrapper(unit, keyOrDefault(inKey, defaultInKey), keyOrDefault(topLeftKey, defaultTopLeftKey),
                       keyOrDefault(rightBottomKey, defaultRightBottomKey), keyOrDefault(outKey, defaultOutKey),
                       QString())
{
}

// The corner keys stay empty because this form never reads them. An empty rectangle key becomes
// "InputRect", which is long enough to select the rectangle.
SubMatrixWrapper::SubMatrixWrapper(iSubMatrix* unit, QString inKey, QString rectKey, QString outKey)
    : SubMatrixWrapper(unit, keyOrDefault(inKey, defaultInKey), QString(), QString(),
                       keyOrDefault(outKey, defaultOutKey), keyOrDefault(rectKey, defaultRectKey))
{
}

SubMatrixWrapper::SubMatrixWrapper(iSubMatrix* unit, QString inKey, QString topLeftKey, QString rightBottomKey,
                                   QString outKey, QString rectKey)
    : UnitWrapper<iSubMatrix>(unit, "anonymousWrapperId"), inKey(inKey), topLeftKey(topLeftKey),
      rightBottomKey(rightBottomKey), outKey(outKey), rectKey(rectKey)
{
    init();
}

SubMatrixWrapper::~SubMatrixWrapper() = default;

void SubMatrixWrapper::init()
{
    setID("SubMatrixWrapper");
}

void SubMatrixWrapper::unitBody()
{
    // The status is not checked here; both cutting methods do so after their own reads and before
    // the image is used.
    ImgOpenCV* image = getPortData<ImgOpenCV>(inKey, true);
    if (usesRectangle()) {
        cutRectangle(image);
    } else {
        cutCorners(image);
    }
}

bool SubMatrixWrapper::usesRectangle() const
{
    // Length 0, as the corner constructors pass, gives false, and so does a one-character key such
    // as "R", which then leads to the corner form with empty corner keys.
    return rectKey.length() >= shortestRectKey;
}

void SubMatrixWrapper::cutRectangle(ImgOpenCV* image)
{
    cv::Rect_<int>* rect = getPortData<cv::Rect_<int>>(rectKey, true);
    if (!statusIsClear()) {
        return;
    }
    storeUnlessUnitFailed(unit, outKey, unit->getSubMatrix(image, rect));
}

void SubMatrixWrapper::cutCorners(ImgOpenCV* image)
{
    cv::Point_<int>* topLeft = getPortData<cv::Point_<int>>(topLeftKey, true);
    cv::Point_<int>* rightBottom = getPortData<cv::Point_<int>>(rightBottomKey, true);
    // Covers the image read in unitBody() as well as both corners.
    if (!statusIsClear()) {
        return;
    }
    storeUnlessUnitFailed(unit, outKey, unit->getSubMatrix(image, topLeft, rightBottom));
}
