/*
 * Compares images with a stored reference pattern, leaving the measuring to the iPattern it was
 * given. The storage comes from createPattern, which fills a new one and sets its limits, or from
 * loadPattern; isSimilar then measures an image against it and combines the entries' verdicts. The
 * storage is deleted with this object, the iPattern is not.
 */
#include "lumivex/Patterns/CheckPattern.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Patterns/PatternData.h"
#include "lumivex/Patterns/PatternDataStorage.h"
#include "lumivex/Patterns/iPattern.h"

namespace
{
const char* const createPrefix =
    "Error from CheckPattern::createPattern(cv::Mat pattern, std::vector<double> limits): ";
const char* const checkPrefix = "Error from CheckPattern::isSimilar(cv::Mat input, bool **similar): ";
}

CheckPattern::CheckPattern(iPattern* pattern)
    : Unit(UNIT_CONSTRUCT_STRING), pattern(pattern), storage(nullptr), similar(true)
{
}

CheckPattern::~CheckPattern()
{
    delete storage;
}

bool CheckPattern::createPattern(ImgOpenCV* image, std::vector<double> limits)
{
    delete storage;
    storage = new PatternDataStorage;
    if (!pattern->setPattern(*image->getData(), storage)) {
        forwardFailure(createPrefix);
        return false;
    }
    // Limits go to entries by index. Fewer limits than entries leave the remaining entries as they
    // are; one too many fails, after the earlier ones were set.
    for (std::size_t i = 0; i < limits.size(); ++i) {
        PatternData* entry = storage->get(static_cast<int>(i));
        if (entry == nullptr) {
            setStatusMessage(UnitStatusError, QString(createPrefix) + "Wrong limits count");
            return false;
        }
        entry->setLimit(limits[i]);
    }
    return true;
}

bool CheckPattern::loadPattern(PatternDataStorage* storage)
{
    // Ownership passes to this object. Loading the storage already held must not delete it, since
    // the pointer is kept.
    if (this->storage != storage) {
        delete this->storage;
    }
    this->storage = storage;
    return true;
}

// The return value says whether the comparison ran; the verdict arrives through the pointer, which
// refers to a member that the next call overwrites.
bool CheckPattern::isSimilar(ImgOpenCV* image, bool** similar)
{
    *similar = &this->similar;
    if (!pattern->getSimilarity(*image->getData(), storage)) {
        forwardFailure(checkPrefix);
        return false;
    }
    this->similar = true;
    const int entries = storage != nullptr ? storage->size() : 0;
    // One dissimilar entry decides the verdict; with no entries it stays true.
    for (int i = 0; i < entries; ++i) {
        if (!storage->get(i)->isSimilar()) {
            this->similar = false;
            break;
        }
    }
    return true;
}

// The mean of the two values: 2 and 4 give 3.
double CheckPattern::addResult(double a, double b)
{
    return (a + b) * 0.5;
}

void CheckPattern::forwardFailure(const QString& prefix)
{
    // A host's statistic that is no Unit has no status to forward; its
    // failure still counts as one.
    const Unit* statistic = dynamic_cast<const Unit*>(pattern);
    if (statistic == nullptr) {
        setStatusMessage(UnitStatusError, prefix);
        return;
    }
    setStatusMessage(statistic->getStatus(), prefix + statistic->getStatusMessage());
}
