/*
 * Builds step trees that exchange data by key through one shared Result, and runs them on one
 * image at a time. The constructor publishes the address of its own variables and builds the
 * trees; execute then runs setup, the main pipeline for that image, and the metadata branch, in
 * that order, because the later runs depend on the status code, setting values and grey frame that
 * setup leaves in the Result. The main pipelines cut out the measured area, repeat the skin/fat
 * search (and for image 2 the meat search) in loops, and store the points from which
 * createImageOutput makes the caller's result.
 */
#include "carvanta/UnitModels/AnalysisPipeline.h"

#include "carvanta/CarvantaLogSites.h"
#include "carvanta/CoreModels/AnalysedImage.h"
#include "carvanta/CoreModels/BorderCorrectorBottom.h"
#include "carvanta/CoreModels/BorderCorrectorTop.h"
#include "carvanta/CoreModels/CarvantaStatus.h"
#include "carvanta/CoreModels/FindRectangle.h"
#include "carvanta/CoreModels/ImageOutput.h"
#include "carvanta/CoreModels/MaskCreator.h"
#include "carvanta/CoreModels/Metadata.h"
#include "carvanta/CoreModels/RecognitionInput.h"
#include "carvanta/CoreModels/SetupData.h"
#include "carvanta/CoreModels/SetupDataProcessor.h"
#include "carvanta/CoreModels/FindFat.h"
#include "carvanta/CoreModels/FindMeat.h"
#include "carvanta/CoreModels/FindSkin.h"
#include "carvanta/CoreModels/JoinEdge.h"
#include "carvanta/UnitModels/AnalysisKeys.h"
#include "carvanta/UnitModels/FreedMemory.h"
#include "carvanta/UnitModels/LoopConditions.h"
#include "carvanta/UnitModels/StatusCondition.h"
#include "carvanta/Wrappers/AddDrawModelWrapper.h"
#include "carvanta/Wrappers/AlignPointsWrapper.h"
#include "carvanta/Wrappers/CheckImageWrapper.h"
#include "carvanta/Wrappers/CompueSuccessRateWrapper.h"
#include "carvanta/Wrappers/CreateImageOutputWrapper.h"
#include "carvanta/Wrappers/EnhancePointWrapper.h"
#include "carvanta/Wrappers/FindPointWrapper.h"
#include "carvanta/Wrappers/MeatPrepocesorWrapper.h"
#include "carvanta/Wrappers/MetadataProcessorWrapper.h"
#include "carvanta/Wrappers/StoreFirstFindWrapper.h"
#include "carvanta/Wrappers/WhileStartWrapper.h"
#include "lumivex/Base/SourceLog.h"
#include "lumivex/Base/TypeName.h"
#include "lumivex/Capture/CaptureFromFile.h"
#include "lumivex/ColorModels/GrayscaleColorModel.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Drawing/Draw.h"
#include "lumivex/Edges/Canny.h"
#include "lumivex/Filters/Dilate.h"
#include "lumivex/Filters/Erode.h"
#include "lumivex/Filters/GaussianBlur.h"
#include "lumivex/Filters/Threshold.h"
#include "lumivex/Memory/ImageChangeHandler.h"
#include "lumivex/Memory/ImageCopyHandler.h"
#include "lumivex/Operations/BitwiseOperation.h"
#include "lumivex/Operations/CreateBound.h"
#include "lumivex/Operations/SubMatrix.h"
#include "lumivex/Operations/Subtract.h"
#include "stagewell/Base/Result.h"
#include "stagewell/Base/TestFramework.h"
#include "stagewell/Models/CaptureWrapper.h"
#include "stagewell/Models/ColorModelWrapper.h"
#include "stagewell/Models/CompositeWrapper.h"
#include "stagewell/Models/EdgeWrapper.h"
#include "stagewell/Models/FlowControl/Condition.h"
#include "stagewell/Models/FlowControl/IfElseWrapper.h"
#include "stagewell/Models/FlowControl/WhileWrapper.h"
#include "stagewell/Models/SubMatrixWrapper.h"
#include "stagewell/Models/ThresholdWrapper.h"
#include "stagewell/Operations/BinaryOperationWrapper.h"
#include "stagewell/Operations/BinaryOperationWrapperG.h"
#include "stagewell/Operations/UnaryOperationWrapper.h"
#include "stagewell/Operations/UnaryOperationWrapperG.h"

namespace
{
namespace Key = AnalysisKeys;
using Code = Carvanta::Status::Code;

// The guard of the setting values and of a main pipeline.
StatusCondition* acceptedImage()
{
    // Setup writes setupData only behind this condition, and the loop starts of the main pipelines
    // read it. Both places must therefore accept the same codes; widening only one would let a
    // main pipeline run without settings for its image. Each call makes a new object, which the
    // caller has to place with an owner.
    return new StatusCondition(Key::StatusCode, {Carvanta::Status::StatusOk});
}

// An in-place filter run on a copy of the input image.
iWrapper* onCopy(iUnaryOperation* filter, QString in, QString out)
{
    // The copy matters because inputs are read more than once: SubMatrixG feeds both skin/fat
    // blurs, the meat lists on each pass and the later EnhancePointWrapper steps. Filtering it in
    // place would change what all of those see.
    return new UnaryOperationWrapper(new ImageCopyHandler, filter, in, out);
}

iWrapper* skinFatLoopStart()
{
    return new WhileStartWrapper(Key::SkinFatFlag, Key::CannyThreshSkinFat, Key::CannyThreshSkinFatFirst,
                                 Key::setupData, true);
}

iWrapper* meatLoopStart()
{
    return new WhileStartWrapper(Key::MeatFlag, Key::MeatScale, Key::MeatScaleFirst, Key::setupData, false);
}
}

// The area is x, y, width, height, so it spans columns 168 to 469 and rows 92 to 524 of the frame.
// It has to be set before the trees are built, since appendCommonPrefix passes it to
// FindRectangle. Both "first" values start at -1, outside the range of a threshold or scale that
// was really stored.
AnalysisPipeline::AnalysisPipeline()
    : firstArea(168, 92, 302, 433),
      cannyThreshSkinFat(0),
      imgNum(0),
      cannyThreshSkinFatFirst(-1),
      meatScale(100),
      meatScaleFirst(-1),
      skinFatFlag(false),
      meatFlag(false),
      skinFatSteps(nullptr),
      meatStepsA(nullptr),
      meatStepsB(nullptr),
      result(new Result)
{
    // The map receives addresses, not values: a step that writes through one of these keys changes
    // the member itself, and the next step sees it. The members must therefore stay where they are
    // as long as the Result is in use, which is why the class cannot be copied.
    Key::FirstArea.publish(result.get(), &firstArea);
    Key::CannyThreshSkinFat.publish(result.get(), &cannyThreshSkinFat);
    Key::CannyThreshSkinFatFirst.publish(result.get(), &cannyThreshSkinFatFirst);
    Key::SkinFatFlag.publish(result.get(), &skinFatFlag);
    Key::MeatFlag.publish(result.get(), &meatFlag);
    Key::DrawModel.publish(result.get(), &drawModel);
    Key::MeatScale.publish(result.get(), &meatScale);
    Key::MeatScaleFirst.publish(result.get(), &meatScaleFirst);

    // The main pipelines take the lists, so the lists come first.
    createSkinFatSteps();
    createMeatSteps();
    createFirstImagePipeline();
    createSecondImagePipeline();
    createMetadataStep();
    createSetupSteps();
}

AnalysisPipeline::~AnalysisPipeline()
{
    // The borrower before the owner, whatever the order of the members: the
    // draw list's unit points at the draw model.
    drawSteps.reset();
    // Image 1's loop holds pointers to firstSkinFatCondition and to the skin/fat list inside image
    // 2's pipeline. Releasing it first, then the condition, then image 2's pipeline means that no
    // tree outlives something it borrows.
    firstImagePipeline.reset();
    firstSkinFatCondition.reset();
    secondImagePipeline.reset();
}

ImageOutput* AnalysisPipeline::execute(RecognitionInput* input, int imageIndex)
{
    // Index 0 gives image 1 and its pipeline without a meat search; index 1 gives image 2. Path,
    // published number and pipeline all come from this one value, so they cannot disagree.
    const AnalysedImage::Number image = AnalysedImage::fromIndex(imageIndex);
    const QString path = AnalysedImage::pathIn(input, image);
    // The number is kept in a member because the Result stores only its address, which must remain
    // valid after this call returns.
    imgNum = image;
    Key::ImgNum.publish(result.get(), &imgNum);
    // The input is borrowed: the entry points at the caller's object, which has to live through
    // all the runs below, and it stays in the map until the next call replaces it.
    Key::RecIn.publish(result.get(), input);
    // The image result and the overlay record of an earlier image must not
    // be taken for this image's when its runs write none.
    result->deleteFromMap(Key::OutputPoints);
    result->deleteFromMap(Key::Metadata);

    // The old step goes before the new one is made, so the two never exist together.
    captureStep.reset();
    captureStep.reset(new CaptureWrapper(new CaptureFromFile(path), Key::InputImg, ""));

    TestFramework::execute(captureStep.get(), setupSteps.get(), result.get());
    giveBackAfterLargeFrame();
    // Runs after setup, which has stored the StatusCode that the guard inside runMainPipeline
    // tests.
    runMainPipeline(image == AnalysedImage::First ? firstImagePipeline.get() : secondImagePipeline.get());
    giveBackAfterLargeFrame();
    TestFramework::execute(captureStep.get(), metadataStep.get(), result.get());
    giveBackAfterLargeFrame();

    if (!isStatusOk()) {
        return nullptr;
    }
    return createImageOutput(path);
}

bool AnalysisPipeline::isStatusOk()
{
    return result->getStatusFlag() == ResultStatusOk;
}

// Each run reads the file anew: what a run on a large image freed is given
// back after it, so that the decodes of that image, and the images, do not
// add up. A run on the typical image leaves too little to be worth it. Only
// a run that went well has stored its own frame: after a failed read the
// key still names the frame of the capture step before.
void AnalysisPipeline::giveBackAfterLargeFrame()
{
    // The status is tested before the entry is looked up, and that order must stay: after a failed
    // read the pointer under the key belongs to an earlier capture step and must not be followed.
    const ImgOpenCV* frame = isStatusOk() ? Key::InputImg.from(result.get()) : nullptr;
    // total() counts pixels, not bytes or channels, so a 4000 by 3000 frame counts as 12,000,000
    // whether it is grey or colour.
    if (frame != nullptr && qint64(frame->getDataConst()->total()) >= FreedMemory::largeImagePixels) {
        FreedMemory::giveBack();
    }
}

void AnalysisPipeline::runMainPipeline(iWrapper* mainPipeline)
{
    // The guard lives for this run only; the main pipeline stays.
    const std::unique_ptr<iCondition> accepted(acceptedImage());
    // Passing false leaves the condition and the main pipeline with their present owners. The
    // condition is declared first so that it is destroyed after the guard that points at it. For
    // an image that is not accepted the pipeline is skipped, and OutputPoints stays absent.
    const std::unique_ptr<IfElseWrapper> guard(new IfElseWrapper(accepted.get(), mainPipeline, false));
    TestFramework::execute(captureStep.get(), guard.get(), result.get());
}

ImageOutput* AnalysisPipeline::createImageOutput(const QString& path)
{
    std::unique_ptr<ImageOutput> output;
    // execute cleared this entry before the runs, so finding one means that this image's main
    // pipeline stored it. Without it the caller still gets a result, carrying the path, the status
    // and any metadata but no points.
    if (auto* points = Key::OutputPoints.from(result.get())) {
        output.reset(new ImageOutput(points));
    } else {
        output.reset(new ImageOutput);
        output->setPath(path);
    }
    // The entry is followed directly, which relies on the setup list having stored a status and on
    // execute coming here only while the status flag is ok.
    output->setStatusCode(static_cast<Code>(*Key::StatusCode.from(result.get())));

    if (auto* metadata = Key::Metadata.from(result.get())) {
        // A missing identifier wins over a missing weight; neither replaces
        // a rejection.
        output->setWeight(metadata->weight);
        // With weight 0 and id 0 on an accepted image, this test sets StatusWeightMissing, which
        // is still above zero, so the id test below replaces it with StatusIdMissing. Swapping the
        // two tests would reverse which one wins.
        if (output->getWeight() <= 0 && output->getStatusCode() > 0) {
            output->setStatusCode(Carvanta::Status::StatusWeightMissing);
        }
        output->setId(metadata->id);
        if (output->getId() <= 0 && output->getStatusCode() > 0) {
            output->setStatusCode(Carvanta::Status::StatusIdMissing);
        }
    } else {
        // Reached also for images whose status kept the metadata branch from running. The message
        // is logged for them too, but only a status above zero is changed, so the reason for a
        // rejection survives.
        SourceLog::write(LogLevel::Failure, CarvantaLogSites::metadataNotSet, TypeName::ofObject(*this),
                         "Metadata not set");
        if (output->getStatusCode() > 0) {
            output->setStatusCode(Carvanta::Status::StatusIdMissing);
        }
    }
    return output.release();
}

void AnalysisPipeline::createSkinFatSteps()
{
    // One pass of the skin/fat loop. Subtracting the 3 by 17 blur from the 1 by 5 blur removes
    // slow brightness changes down the image and keeps narrow layers. Canny gets its threshold by
    // key, so each pass uses the current value of cannyThreshSkinFat. StoreFirstFindWrapper comes
    // last because it needs the FatPoint of the same pass.
    CompositeWrapper* list = CompositeWrapper::create(true);
    skinFatSteps = list;
    list->appendStep(
            onCopy(new GaussianBlur(cv::Size(3, 17), 0, 0), Key::SubMatrixG, Key::SubMatrixBlurLargeSkinFat))
        ->next(onCopy(new GaussianBlur(cv::Size(1, 5), 0, 0), Key::SubMatrixG, Key::SubMatrixBlurSmallSkinFat))
        ->next(new BinaryOperationWrapper(new Subtract, Key::SubMatrixBlurSmallSkinFat,
                                          Key::SubMatrixBlurLargeSkinFat, Key::GaussSubSkinFat))
        ->next(new EdgeWrapper(new Canny, false, Key::GaussSubSkinFat, "", Key::CannyThreshSkinFat,
                               Key::CannyOutSkinFat))
        ->next(onCopy(new JoinEdge, Key::CannyOutSkinFat, Key::CannyOutFSkinFat))
        ->next(new FindPointWrapper(new FindSkin, Key::CannyOutFSkinFat, Key::SkinPoint))
        ->next(new FindPointWrapper(new FindFat, Key::CannyOutFSkinFat, Key::FatPoint))
        ->next(new StoreFirstFindWrapper(Key::CannyThreshSkinFat, Key::FatPoint, Key::CannyThreshSkinFatFirst));
}

void AnalysisPipeline::createMeatSteps()
{
    // The lists differ only in the mode given to FindMeat and EnhancePointWrapper. They write the
    // same keys, so MeatPoint holds the outcome of whichever list ran last.
    meatStepsA = createMeatList(false);
    meatStepsB = createMeatList(true);
}

CompositeWrapper* AnalysisPipeline::createMeatList(bool secondMode)
{
    const cv::Point centre(-1, -1);
    CompositeWrapper* list = CompositeWrapper::create(true);
    // Dilating and then eroding with the same 1 by 6 rectangle is a morphological closing: small
    // gaps in a layer are filled and its outline returns to about its former size. In the opposite
    // order thin layers would be erased instead. An anchor of (-1, -1) means the centre of the
    // rectangle.
    list->appendStep(new MeatPrepocesorWrapper(Key::SubMatrixG, Key::MeatPreproces, Key::MeatScale))
        ->next(onCopy(new Dilate(Dilate::MorphRect, 1, 6, centre), Key::MeatPreproces, Key::MeatPreprocesD))
        ->next(onCopy(new Erode(Erode::MorphRect, 1, 6, centre), Key::MeatPreprocesD, Key::MeatLayerF))
        ->next(new FindPointWrapper(new FindMeat(secondMode), Key::MeatLayerF, Key::MeatPoint))
        ->next(new EnhancePointWrapper(3, Key::MeatPoint, Key::SubMatrixG, secondMode))
        ->next(new StoreFirstFindWrapper(Key::MeatScale, Key::MeatPoint, Key::MeatScaleFirst));
    return list;
}

void AnalysisPipeline::createFirstImagePipeline()
{
    CompositeWrapper* pipeline = CompositeWrapper::create(true);
    firstImagePipeline.reset(pipeline);
    appendCommonPrefix(pipeline);
    // The loop below is given false and so owns neither its condition nor its list; this member
    // keeps the condition alive for it.
    firstSkinFatCondition.reset(new Condition(skinFatRetry));
    pipeline->appendStep(skinFatLoopStart())
        ->next(new WhileWrapper(firstSkinFatCondition.get(), skinFatSteps, false))
        ->next(new AlignPointsWrapper(Key::SkinPoint, Key::FatPoint))
        ->next(new EnhancePointWrapper(2, Key::FatPoint, Key::SubMatrixG, false))
        // No meat point in the first image.
        ->next(new CreateImageOutputWrapper(Key::RecIn, Key::ImgNum, Key::SubPointTopLeft, Key::SkinPoint,
                                            Key::FatPoint, Key::OutputPoints))
        ->next(new CompueSuccessRateWrapper(Key::OutputPoints, Key::CannyThreshSkinFatFirst, Key::CannyThreshSkinFat,
                                            "", ""));
}

void AnalysisPipeline::createSecondImagePipeline()
{
    CompositeWrapper* pipeline = CompositeWrapper::create(true);
    secondImagePipeline.reset(pipeline);
    appendCommonPrefix(pipeline);
    // Tried only when the first meat loop left the point at (-1, -1).
    iWrapper* fallback =
        new IfElseWrapper(new Condition(meatFallback), new WhileWrapper(new Condition(meatRetry), meatStepsB, true),
                          true);
    // Each loop start stands directly before its loop. No second meat start precedes the fallback,
    // so list B begins with the flag and scale as they stand after the first loop and the
    // fallback's condition. MeatPoint has to be final before AlignPointsWrapper, which works on
    // all three points together, and FatPoint is enhanced only after that alignment.
    pipeline->appendStep(skinFatLoopStart())
        ->next(new WhileWrapper(new Condition(skinFatRetry), skinFatSteps, true))
        ->next(meatLoopStart())
        ->next(new WhileWrapper(new Condition(meatRetry), meatStepsA, true))
        ->next(fallback)
        ->next(new EnhancePointWrapper(2, Key::MeatPoint, Key::SubMatrixG, false))
        ->next(new AlignPointsWrapper(Key::SkinPoint, Key::FatPoint, Key::MeatPoint))
        ->next(new EnhancePointWrapper(2, Key::FatPoint, Key::SubMatrixG, false))
        ->next(new CreateImageOutputWrapper(Key::RecIn, Key::ImgNum, Key::SubPointTopLeft, Key::SkinPoint,
                                            Key::FatPoint, Key::MeatPoint, Key::OutputPoints))
        ->next(new CompueSuccessRateWrapper(Key::OutputPoints, Key::CannyThreshSkinFatFirst, Key::CannyThreshSkinFat,
                                            Key::MeatScaleFirst, Key::MeatScale));
}

void AnalysisPipeline::appendCommonPrefix(CompositeWrapper* pipeline)
{
    // Grey values outside FirstArea are masked to 0, and the threshold at 0 then turns every
    // remaining non-zero pixel into 255. The rectangle is found on that binary image, but the
    // cut-out is taken from SubMatrixGuess, so SubMatrixG keeps its grey values for the blurs and
    // the meat search.
    pipeline->appendStep(new ColorModelWrapper(new GrayscaleColorModel, Key::InputImg, Key::InputImgG))
        ->next(new BinaryOperationWrapperG<ImgOpenCV, cv::Rect_<int>, ImgOpenCV>(new MaskCreator, Key::InputImgG,
                                                                                 Key::FirstArea, Key::MaskImg))
        ->next(new BinaryOperationWrapper(new BitwiseOperation(BitwiseOperation::AND), Key::InputImgG, Key::MaskImg,
                                          Key::SubMatrixGuess))
        ->next(new ThresholdWrapper(0, 255, Threshold::Binary, Key::SubMatrixGuess, Key::SubMatrixGuessThr, "", ""))
        ->next(new UnaryOperationWrapperG<ImgOpenCV, ImgOpenCV>(new FindRectangle(firstArea), Key::SubMatrixGuessThr,
                                                                Key::FindRect))
        ->next(new UnaryOperationWrapperG<ImgOpenCV, cv::Rect_<int>>(new CreateBound, Key::FindRect,
                                                                     Key::SubMatrixRect))
        ->next(new SubMatrixWrapper(new SubMatrix, Key::SubMatrixGuess, Key::SubMatrixRect, Key::SubMatrixG))
        ->next(createUnaryWrapper(new BorderCorrectorTop, Key::SubMatrixRect, Key::SubPointTopLeft))
        ->next(createUnaryWrapper(new BorderCorrectorBottom, Key::SubMatrixRect, Key::SubPointBottomRight));
}

iWrapper* AnalysisPipeline::createUnaryWrapper(iUnaryOperationG<cv::Rect_<int>, cv::Point_<int>>* operation,
                                               QString in, QString out)
{
    // Taking the operation by its interface lets both border correctors share one template
    // instantiation, which turns a rectangle into a point.
    return new UnaryOperationWrapperG<cv::Rect_<int>, cv::Point_<int>>(operation, in, out);
}

void AnalysisPipeline::createMetadataStep()
{
    CompositeWrapper* reading = CompositeWrapper::create(true);
    // InputGS comes from the setup run, so setup must have run on the same image first. The cut is
    // higher than the one for InputT100: a grey value of 110 is white there and black here.
    reading->appendStep(new ThresholdWrapper(120, 255, Threshold::Binary, Key::InputGS, Key::InputT120, "", ""))
        ->next(new MetadataProcessorWrapper(Key::InputT120, Key::Metadata));
    // Read for accepted images and for those whose label was not read, never
    // for images of the wrong size.
    metadataStep.reset(new IfElseWrapper(
        new StatusCondition(Key::StatusCode, {Carvanta::Status::StatusOk, Carvanta::Status::StatusLabelMismatch}),
        reading, true));
}

void AnalysisPipeline::createSetupSteps()
{
    CompositeWrapper* settings = CompositeWrapper::create(true);
    settings->appendStep(new UnaryOperationWrapperG<ImgOpenCV, SetupData>(new SetupDataProcessor, Key::InputT100,
                                                                          Key::setupData));
    CompositeWrapper* setup = CompositeWrapper::create(true);
    setupSteps.reset(setup);
    // The order is fixed by the keys: CheckImageWrapper judges the thresholded frame and stores
    // StatusCode, and the branch after it reads that code to decide whether the setting values are
    // extracted from the same InputT100.
    setup->appendStep(new ColorModelWrapper(new GrayscaleColorModel, Key::InputImg, Key::InputGS))
        ->next(new ThresholdWrapper(100, 255, Threshold::Binary, Key::InputGS, Key::InputT100, "", ""))
        ->next(new CheckImageWrapper(Key::InputT100, Key::StatusCode))
        ->next(new IfElseWrapper(acceptedImage(), settings, true));
}

void AnalysisPipeline::createDrawSteps()
{
    if (drawSteps != nullptr) {
        return;
    }
    CompositeWrapper* list = CompositeWrapper::create(true);
    drawSteps.reset(list);
    // Drawn on the colour frame itself, which stays under "InputImg", with
    // the pipeline's own draw model, which the Draw unit does not own.
    list->appendStep(new AddDrawModelWrapper(Key::OutputPoints, Key::DrawModel))
        ->next(new UnaryOperationWrapper(new ImageChangeHandler, new Draw(&drawModel), Key::InputImg, Key::InputImg));
}
