// feature-matching TEMPLATE IMAGE OUTPUT_FOLDER [ALGORITHM MATCHER MAX_DISTANCE]
//
// Finds the key points of a template picture and of a picture that shows
// it, describes them, matches the picture's descriptors against the
// template's, keeps the matches closer than MAX_DISTANCE and draws them:
// matches-image.png shows every key point of the picture in green and the
// matched ones in red, matches-template.png the matched key points of the
// template. The algorithm and the matcher are chosen by name (by default
// "ORB", "BruteForce-Hamming" and 50); FeatureExtractor.h,
// DescriptorExtractor.h and DescriptorMatcher.h list the names they take.
// Exit status 0 when both pictures were saved, 1 when a unit failed, 2 for
// a usage error.
#include "lumivex/Base/Unit.h"
#include "lumivex/Capture/CaptureFromFile.h"
#include "lumivex/ColorModels/GrayscaleColorModel.h"
#include "lumivex/Data/FeaturesOpenCV.h"
#include "lumivex/Data/FindFeatureResultOpenCV.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Data/MatchOpenCV.h"
#include "lumivex/Features/DescriptorExtractor.h"
#include "lumivex/Features/DescriptorMatcher.h"
#include "lumivex/Features/FeatureExtractor.h"
#include "lumivex/Features/FindFeatureResultCreator.h"
#include "lumivex/Features/MatchOpenCVFilter.h"
#include "lumivex/Output/SaveImageToFile.h"
#include "lumivex/Presenters/FeaturesOpenCVPresenter.h"
#include "lumivex/Presenters/FeaturesResultOpenCVPresenter.h"

#include <QDir>
#include <QString>

#include <opencv2/core/types.hpp>

#include <iostream>

namespace
{
// Units hand out results they own and report a failure by a NULL result
// and their status message.
bool failed(const void* result, const Unit& unit)
{
    if (result == nullptr) {
        std::cerr << "feature-matching: " << unit.getStatusMessage().toStdString() << "\n";
    }
    return result == nullptr;
}

// One picture through its own units: each unit keeps the result of its
// latest call, so the template and the image need one each.
struct Picture
{
    CaptureFromFile file;
    GrayscaleColorModel grey;
    FeatureExtractor detector;
    DescriptorExtractor describer;
    ImgOpenCV* colour = nullptr;
    FeaturesOpenCV* keyPoints = nullptr;
    ImgOpenCV* descriptors = nullptr;

    Picture(const QString& path, const QString& algorithm) : file(path), detector(algorithm), describer(algorithm) {}

    bool describe()
    {
        colour = file.getFrame();
        if (failed(colour, file)) {
            return false;
        }
        ImgOpenCV* greyImage = grey.calculate(colour);
        if (failed(greyImage, grey)) {
            return false;
        }
        keyPoints = detector.calculate(greyImage);
        if (failed(keyPoints, detector)) {
            return false;
        }
        descriptors = describer.calculate(greyImage, keyPoints);
        return !failed(descriptors, describer);
    }
};

bool save(SaveImageToFile& saver, ImgOpenCV* picture, const QString& name)
{
    if (saver.saveImage(picture, name)) {
        return true;
    }
    std::cerr << "feature-matching: " << name.toStdString() << " could not be saved "
              << saver.getStatusMessage().toStdString() << "\n";
    return false;
}
}

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 7) {
        std::cerr << "usage: feature-matching TEMPLATE IMAGE OUTPUT_FOLDER [ALGORITHM MATCHER MAX_DISTANCE]\n";
        return 2;
    }
    const QString algorithm = argc == 7 ? argv[4] : "ORB";
    const QString matcherName = argc == 7 ? argv[5] : "BruteForce-Hamming";
    bool isNumber = true;
    const double maxDistance = argc == 7 ? QString(argv[6]).toDouble(&isNumber) : 50.0;
    if (!isNumber) {
        std::cerr << "feature-matching: MAX_DISTANCE must be a number, not " << argv[6] << "\n";
        return 2;
    }

    Picture templatePicture(QString::fromLocal8Bit(argv[1]), algorithm);
    Picture image(QString::fromLocal8Bit(argv[2]), algorithm);
    if (!templatePicture.describe() || !image.describe()) {
        return 1;
    }

    // The image's descriptors are the query, the template's the train set:
    // the order in which the presenters read a match.
    DescriptorMatcher matcher(matcherName);
    MatchOpenCV* matches = matcher.calculate(image.descriptors, templatePicture.descriptors);
    if (failed(matches, matcher)) {
        return 1;
    }
    MatchOpenCVFilter filter(maxDistance);
    MatchOpenCV* close = filter.calculate(matches);
    FindFeatureResultCreator creator;
    FindFeatureResultOpenCV* found = creator.calculate(templatePicture.keyPoints, image.keyPoints, close);

    FeaturesOpenCVPresenter everyKeyPoint(cv::Scalar(0, 255, 0));
    FeaturesResultOpenCVPresenter imageSide(false, cv::Scalar(0, 0, 255));
    FeaturesResultOpenCVPresenter templateSide(true, cv::Scalar(0, 0, 255));
    SaveImageToFile saver(QDir(QString::fromLocal8Bit(argv[3])), {});
    if (!save(saver, imageSide.calculate(everyKeyPoint.calculate(image.colour, image.keyPoints), found),
              "matches-image.png") ||
        !save(saver, templateSide.calculate(templatePicture.colour, found), "matches-template.png")) {
        return 1;
    }
    std::cout << "feature-matching: " << algorithm.toStdString() << " found "
              << templatePicture.keyPoints->getFeatures().size() << " key points in the template and "
              << image.keyPoints->getFeatures().size() << " in the image; " << matcherName.toStdString()
              << " matched " << matches->getMatch().size() << ", " << close->getMatch().size() << " closer than "
              << maxDistance << "; pictures saved in " << argv[3] << "\n";
    return 0;
}
