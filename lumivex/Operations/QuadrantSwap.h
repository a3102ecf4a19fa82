#pragma once

#include <QString>

#include <opencv2/core/mat.hpp>

// The centring swap of the Fourier units: diagonally opposite quadrants
// change places, so a spectrum's zero frequency moves between the corner and
// the centre.
namespace QuadrantSwap
{
// Swaps quadrants of cols / 2 by rows / 2 elements into a new matrix that
// `dst` then refers to; src and dst may be one matrix. With an odd count the
// last column or row of the new matrix is 0.
void recomb(const cv::Mat& src, cv::Mat& dst);

// The top-left part of even rows and cols, as a view.
cv::Mat evenTopLeft(const cv::Mat& m);

// Why a matrix of one row or one col cannot be swapped (its even part is
// empty), in the wording of the input checks; empty when it can.
QString singleLineText(const cv::Mat& m, const QString& name);
}
