/*
 * Stores the two paths as given, without checking them; both are empty until set.
 */
#include "carvanta/CoreModels/RecognitionInput.h"

RecognitionInput::RecognitionInput() = default;

// The source must not be null; it is read only here.
RecognitionInput::RecognitionInput(iRecognitionInput* other) : path1(other->getPath1()), path2(other->getPath2()) {}

RecognitionInput::~RecognitionInput() = default;

void RecognitionInput::setPath1(QString path)
{
    path1 = path;
}

QString RecognitionInput::getPath1()
{
    return path1;
}

void RecognitionInput::setPath2(QString path)
{
    path2 = path;
}

QString RecognitionInput::getPath2()
{
    return path2;
}
