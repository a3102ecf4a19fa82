#pragma once

#include <opencv2/features2d.hpp>

#include <string>

// The algorithms of the feature units by name. OpenCV 4 creates feature
// detectors and descriptor extractors by class only, so the names are looked
// up here; each gives the algorithm with OpenCV's default parameters. Names
// of algorithms this OpenCV build does not ship (SURF, STAR, BRIEF, FREAK,
// Dense, the Grid and Pyramid adapters, the Opponent prefix) give an empty
// pointer, as does any unknown name.
namespace FeatureFactory
{
cv::Ptr<cv::FeatureDetector> createDetector(const std::string& name);
cv::Ptr<cv::DescriptorExtractor> createExtractor(const std::string& name);
// OpenCV's own look-up by name; an unknown name gives an empty pointer in
// place of the exception OpenCV throws.
cv::Ptr<cv::DescriptorMatcher> createMatcher(const std::string& name);
}
