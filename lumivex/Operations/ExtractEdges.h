#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/UnitFrame.h"
#include "lumivex/Data/Vector.h"
#include "lumivex/Interfaces/iUnaryOperationG.h"
#include "lumivex/LumivexExport.h"

#include <opencv2/core/mat.hpp>
#include <opencv2/core/types.hpp>

class ImgOpenCV;

// Groups the non-zero pixels of an 8-bit one-channel edge map into point
// lists: pixels at most `distance` apart in both directions, through a chain
// of such pixels, share a group. A depth-first visit in a fixed ring order
// gives a reproducible order of groups and points.
class LUMIVEX_EXPORT ExtractEdges : public UnitFrame<iUnaryOperationG<ImgOpenCV, Vector<Vector<cv::Point_<int>>>>>
{
    INSTANCE_COUNTED

public:
    explicit ExtractEdges(int distance);
    ~ExtractEdges() override;

    // The unit's own list, also on failure (then empty, with status 1).
    Vector<Vector<cv::Point_<int>>>* calculate(ImgOpenCV* image) override;

    // The visit of the pixel (x, y) and, nested in it, of its rings. A visit
    // may reach as deep as the chain of pixels is long, so the pending
    // visits wait on a stack of their own rather than on the call stack.
    // Marks in `visited`, which shares its pixels with the caller's, are
    // seen by every later visit.
    void findEdge(Vector<cv::Point_<int>>& group, int y, int x, cv::Mat visited, cv::Mat image, int distance);

private:
    // Held by value, so not counted (see OwnedResult).
    Vector<Vector<cv::Point_<int>>> result;
    int distance;
};
