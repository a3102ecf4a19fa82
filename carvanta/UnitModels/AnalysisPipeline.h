#pragma once

#include "carvanta/CarvantaExport.h"
#include "carvanta/CoreModels/DrawOutput.h"
#include "lumivex/Interfaces/iUnaryOperationG.h"

#include <QString>

#include <opencv2/core/types.hpp>

#include <memory>

class CaptureWrapper;
class CompositeWrapper;
class ImageOutput;
class RecognitionInput;
class Result;
class iCondition;
class iWrapper;

// The analysis of one image after another over one Result: the constructor
// publishes the fixed values and loop variables and builds every step tree
// once; execute decides which image it analyses, reads that image's file and
// runs the setup list, the image's main pipeline and the metadata branch on
// it. Not counted.
class CARVANTA_EXPORT AnalysisPipeline
{
public:
    AnalysisPipeline();
    virtual ~AnalysisPipeline();
    AnalysisPipeline(const AnalysisPipeline&) = delete;
    AnalysisPipeline& operator=(const AnalysisPipeline&) = delete;

    // Image 1 for index 0, image 2 for any other: the one decision from
    // which the file, the main pipeline and the "ImgNum" published follow.
    // A new result that the caller owns, or NULL when a run failed.
    ImageOutput* execute(RecognitionInput* input, int imageIndex);
    // False once a run has set the Result's status flag.
    bool isStatusOk();

private:
    // Tests read the Result through it.
    friend class AnalysisPipelineInspector;

    void createSkinFatSteps();
    void createMeatSteps();
    void createFirstImagePipeline();
    void createSecondImagePipeline();
    void createMetadataStep();
    void createSetupSteps();
    // The draw list: the points of the image result marked on the colour
    // frame. Nothing on the road of Recognize builds or runs it; a second
    // call keeps the list the first one built.
    void createDrawSteps();

    // The steps both main pipelines begin with: the grey cut-out of the
    // measured area and its offset.
    void appendCommonPrefix(CompositeWrapper* pipeline);
    CompositeWrapper* createMeatList(bool secondMode);
    static iWrapper* createUnaryWrapper(iUnaryOperationG<cv::Rect_<int>, cv::Point_<int>>* operation, QString in,
                                        QString out);

    void giveBackAfterLargeFrame();
    void runMainPipeline(iWrapper* mainPipeline);
    ImageOutput* createImageOutput(const QString& path);

    cv::Rect_<int> firstArea;
    int cannyThreshSkinFat;
    int imgNum;
    int cannyThreshSkinFatFirst;
    int meatScale;
    int meatScaleFirst;
    bool skinFatFlag;
    bool meatFlag;

    // Who owns which tree. Each main pipeline owns its steps, loops and
    // branch. The skin/fat list is one object that both main pipelines run:
    // image 2's skin/fat loop owns it with its condition; image 1's loop
    // borrows it, and its condition is firstSkinFatCondition. Meat list A
    // belongs to its loop in image 2's pipeline, meat list B to its loop,
    // which the fallback branch there owns. So skinFatSteps, meatStepsA and
    // meatStepsB only point into image 2's pipeline, and the destructor
    // releases image 1's pipeline before image 2's.
    std::unique_ptr<iWrapper> secondImagePipeline;
    std::unique_ptr<iWrapper> firstImagePipeline;
    iWrapper* skinFatSteps;
    iWrapper* meatStepsA;
    iWrapper* meatStepsB;
    // Never built on the road of Recognize.
    std::unique_ptr<iWrapper> drawSteps;
    std::unique_ptr<iWrapper> metadataStep;
    std::unique_ptr<iWrapper> setupSteps;
    std::unique_ptr<iCondition> firstSkinFatCondition;

    DrawOutput drawModel;
    std::unique_ptr<CaptureWrapper> captureStep;
    std::unique_ptr<Result> result;
};
