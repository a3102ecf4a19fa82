#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"

#include <QString>

class ImgOpenCV;
class Unit;

// Chained checks of one input image on behalf of one unit. The first failing
// check sets the unit's status 1 and message; while the unit's status is not
// 0 every check does nothing.
class LUMIVEX_EXPORT ImageValidator
{
    INSTANCE_COUNTED

public:
    ImageValidator(ImgOpenCV* image, Unit* unit, QString name);
    virtual ~ImageValidator();

    ImageValidator& notNull();
    ImageValidator& hasChannels(int n);
    ImageValidator& oneChannel();
    ImageValidator& sameRows(ImgOpenCV* other, QString otherName);
    ImageValidator& sameCols(ImgOpenCV* other, QString otherName);
    ImageValidator& sameChannels(ImgOpenCV* other, QString otherName);
    ImageValidator& hasType(int t);
    ImageValidator& sameType(ImgOpenCV* other, QString otherName);
    ImageValidator& sameRowsCols(ImgOpenCV* other, QString otherName);
    ImageValidator& sameRowsColsChannels(ImgOpenCV* other, QString otherName);
    ImageValidator& sameRowsColsChannelsType(ImgOpenCV* other, QString otherName);
    ImageValidator& sameRowsColsType(ImgOpenCV* other, QString otherName);
    bool isValid();

private:
    bool skip() const;
    void fail(const QString& text);
    // Comparison checks need both images; a missing one fails like notNull
    // instead of being read.
    bool bothPresent(ImgOpenCV* other, const QString& otherName);

    ImgOpenCV* image;
    Unit* unit;
    QString name;
};
