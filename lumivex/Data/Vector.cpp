/*
 * Compiles both list types here, once, which the header's extern declarations rely on.
 */
#include "lumivex/Data/Vector.h"

template class Vector<cv::Point_<int>>;
template class Vector<Vector<cv::Point_<int>>>;
