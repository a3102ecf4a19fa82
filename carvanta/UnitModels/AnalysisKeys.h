#pragma once

#include "stagewell/Base/iResult.h"

#include <QString>

#include <opencv2/core/types.hpp>

class DrawOutput;
class FindPointData;
class ImageOutput;
class ImgOpenCV;
class RecognitionInput;
class SetupData;
struct Metadata;

// A key of the analysis's Result with the type of what it points to, so that
// the builders, the loop conditions and the tests spell each key once and
// read it as the type it holds. Steps take it as the QString they store.
template <class T>
struct AnalysisKey
{
    using Pointee = T;

    const char* text;

    operator QString() const { return QString(text); }
    // The entry as the table's type; NULL when absent or NULL.
    T* from(iResult* result) const { return static_cast<T*>(result->getFromMap(text)); }
    void publish(iResult* result, T* value) const { result->setToMap(text, value); }
};

// Every key of the analysis, named as it is spelled, with its pointee.
namespace AnalysisKeys
{
// Published by the pipeline: the measured area, the loop variables, the
// draw model, and per image its number and the call's input.
inline constexpr AnalysisKey<cv::Rect_<int>> FirstArea{"FirstArea"};
inline constexpr AnalysisKey<int> CannyThreshSkinFat{"CannyThreshSkinFat"};
inline constexpr AnalysisKey<int> CannyThreshSkinFatFirst{"CannyThreshSkinFatFirst"};
inline constexpr AnalysisKey<bool> SkinFatFlag{"SkinFatFlag"};
inline constexpr AnalysisKey<bool> MeatFlag{"MeatFlag"};
inline constexpr AnalysisKey<DrawOutput> DrawModel{"DrawModel"};
inline constexpr AnalysisKey<int> MeatScale{"MeatScale"};
inline constexpr AnalysisKey<int> MeatScaleFirst{"MeatScaleFirst"};
inline constexpr AnalysisKey<int> ImgNum{"ImgNum"};
inline constexpr AnalysisKey<RecognitionInput> RecIn{"RecIn"};

// The capture step, the setup list and the metadata branch.
inline constexpr AnalysisKey<ImgOpenCV> InputImg{"InputImg"};
inline constexpr AnalysisKey<ImgOpenCV> InputGS{"InputGS"};
inline constexpr AnalysisKey<ImgOpenCV> InputT100{"InputT100"};
inline constexpr AnalysisKey<int> StatusCode{"StatusCode"};
inline constexpr AnalysisKey<SetupData> setupData{"setupData"};
inline constexpr AnalysisKey<ImgOpenCV> InputT120{"InputT120"};
inline constexpr AnalysisKey<Metadata> Metadata{"Metadata"};

// The common prefix of the main pipelines: the measured area cut out.
inline constexpr AnalysisKey<ImgOpenCV> InputImgG{"InputImgG"};
inline constexpr AnalysisKey<ImgOpenCV> MaskImg{"MaskImg"};
inline constexpr AnalysisKey<ImgOpenCV> SubMatrixGuess{"SubMatrixGuess"};
inline constexpr AnalysisKey<ImgOpenCV> SubMatrixGuessThr{"SubMatrixGuessThr"};
inline constexpr AnalysisKey<ImgOpenCV> FindRect{"FindRect"};
inline constexpr AnalysisKey<cv::Rect_<int>> SubMatrixRect{"SubMatrixRect"};
inline constexpr AnalysisKey<ImgOpenCV> SubMatrixG{"SubMatrixG"};
inline constexpr AnalysisKey<cv::Point_<int>> SubPointTopLeft{"SubPointTopLeft"};
inline constexpr AnalysisKey<cv::Point_<int>> SubPointBottomRight{"SubPointBottomRight"};

// The skin/fat list.
inline constexpr AnalysisKey<ImgOpenCV> SubMatrixBlurLargeSkinFat{"SubMatrixBlurLargeSkinFat"};
inline constexpr AnalysisKey<ImgOpenCV> SubMatrixBlurSmallSkinFat{"SubMatrixBlurSmallSkinFat"};
inline constexpr AnalysisKey<ImgOpenCV> GaussSubSkinFat{"GaussSubSkinFat"};
inline constexpr AnalysisKey<ImgOpenCV> CannyOutSkinFat{"CannyOutSkinFat"};
inline constexpr AnalysisKey<ImgOpenCV> CannyOutFSkinFat{"CannyOutFSkinFat"};
inline constexpr AnalysisKey<FindPointData> SkinPoint{"SkinPoint"};
inline constexpr AnalysisKey<FindPointData> FatPoint{"FatPoint"};

// The meat lists.
inline constexpr AnalysisKey<ImgOpenCV> MeatPreproces{"MeatPreproces"};
inline constexpr AnalysisKey<ImgOpenCV> MeatPreprocesD{"MeatPreprocesD"};
inline constexpr AnalysisKey<ImgOpenCV> MeatLayerF{"MeatLayerF"};
inline constexpr AnalysisKey<FindPointData> MeatPoint{"MeatPoint"};

// The image result.
inline constexpr AnalysisKey<ImageOutput> OutputPoints{"OutputPoints"};
}
