/*
 * Keeps the path, points, identifier, weight and status of one image as plain values. The setters
 * store what they are given unchecked, and the getters return copies, so a caller changes a point
 * only by setting it again.
 */
#include "carvanta/CoreModels/ImageOutput.h"

// The points need no entry here: their own defaults already read as not found.
ImageOutput::ImageOutput() : id(-1), weight(-1), statusCode(Carvanta::Status::StatusOk) {}

// The source is read at once, so it must not be null; later changes to it do not reach this
// object.
ImageOutput::ImageOutput(iImageOutput* other)
    : path(other->getPath()),
      point1(other->getPoint1()),
      point2(other->getPoint2()),
      point3(other->getPoint3()),
      id(other->getId()),
      weight(other->getWeight()),
      statusCode(other->getStatusCode())
{
}

ImageOutput::~ImageOutput() = default;

void ImageOutput::setPath(QString path)
{
    this->path = path;
}

QString ImageOutput::getPath()
{
    return path;
}

void ImageOutput::setPoint1(RecognizedPoint p)
{
    point1 = p;
}

RecognizedPoint ImageOutput::getPoint1()
{
    return point1;
}

void ImageOutput::setPoint2(RecognizedPoint p)
{
    point2 = p;
}

RecognizedPoint ImageOutput::getPoint2()
{
    return point2;
}

void ImageOutput::setPoint3(RecognizedPoint p)
{
    point3 = p;
}

RecognizedPoint ImageOutput::getPoint3()
{
    return point3;
}

int ImageOutput::getId()
{
    return id;
}

void ImageOutput::setId(int id)
{
    this->id = id;
}

int ImageOutput::getWeight()
{
    return weight;
}

void ImageOutput::setWeight(int weight)
{
    this->weight = weight;
}

Carvanta::Status::Code ImageOutput::getStatusCode()
{
    return statusCode;
}

void ImageOutput::setStatusCode(Carvanta::Status::Code code)
{
    statusCode = code;
}
