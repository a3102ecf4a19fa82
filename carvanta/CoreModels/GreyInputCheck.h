#pragma once

#include <QString>

class ImgOpenCV;
class Unit;

// The input test of measuring units that work whatever their status: the
// refusal is decided on the image alone, and the image validator words it.
namespace GreyInputCheck
{
// True when the image is missing, empty or not one 8-bit channel; the unit
// then holds status 1 with the validator's message for name, unless it
// already held a status.
bool refused(ImgOpenCV* image, Unit* unit, const QString& name);
}
