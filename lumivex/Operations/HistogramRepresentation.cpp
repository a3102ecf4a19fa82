/*
 * Sets all bar heights to 0 by value-initialising the array.
 */
#include "lumivex/Operations/HistogramRepresentation.h"

HistogramRepresentation::HistogramRepresentation() : values() {}

HistogramRepresentation::~HistogramRepresentation() = default;
