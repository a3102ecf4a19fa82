#pragma once

#include "lumivex/Base/OwnedResult.h"
#include "lumivex/Base/UnitFrame.h"
#include "lumivex/Edges/iEdge.h"
#include "lumivex/LumivexExport.h"

#include <QString>

#include <opencv2/core/mat.hpp>

// What every edge detector shares: the checks of the input and the mask, the
// temporary copy the detection works on, the owned output image and the
// masking. The detectors check only their inputs, never their own status,
// so a failed call does not block later ones.
class LUMIVEX_EXPORT EdgeDetector : public UnitFrame<iEdge>
{
public:
    ~EdgeDetector() override;
    EdgeDetector(const EdgeDetector&) = delete;
    EdgeDetector& operator=(const EdgeDetector&) = delete;

    int getThreshold() const override;
    void setThreshold(int threshold) override;
    ImgOpenCV* getEdges(ImgOpenCV* input, ImgOpenCV* mask) override;
    ImgOpenCV* calculate(ImgOpenCV* input) override;
    ImgOpenCV* calculate(ImgOpenCV* input, ImgOpenCV* mask) override;

protected:
    // detectorName is the class named in every message of the checks.
    EdgeDetector(QString unitName, QString detectorName, int threshold);

    // The edge image of the temporary copy, which the detection may overwrite.
    virtual cv::Mat detect(cv::Mat& work) = 0;
    // Names the detection in the message of an input that OpenCV refuses.
    virtual QString describeOperation() const = 0;
    // Puts the finished edges into the output image: a deep copy into a new
    // buffer unless the detector keeps its output's buffer.
    virtual void store(ImgOpenCV& output, const cv::Mat& edges);

    int threshold;

private:
    bool inputsPass(ImgOpenCV* input, ImgOpenCV* mask);
    void fail(const QString& detail);

    QString detectorName;
    OwnedResult<ImgOpenCV> output;
};
