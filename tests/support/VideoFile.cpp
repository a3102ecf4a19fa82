/*
 * Encodes solid-colour frames into a video file, asking colour once per frame index.
 */
#include "support/VideoFile.h"

#include <opencv2/videoio.hpp>

bool VideoFile::writeMjpg(const std::string& path, cv::Size size, int count,
                          const std::function<cv::Scalar(int)>& colour)
{
    cv::VideoWriter writer(path, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 10, size, true);
    // Taken before the frames, so the result reports opening alone.
    const bool opened = writer.isOpened();
    for (int k = 0; k < count; ++k) {
        writer.write(cv::Mat(size, CV_8UC3, colour(k)));
    }
    return opened;
}
