// Uses a type of each installed library and of the counting library under
// them, and the generated sources that reach every installed header; exits
// with 0 when every check holds, else names the failed checks.
#include "carvanta/CoreModels/CarvantaStatus.h"
#include "carvanta/CoreModels/CheckImage.h"
#include "lumivex/Base/Unit.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "platform/Tallykit/InstanceCounter.h"
#include "stagewell/Base/Result.h"
#include "stagewell/Models/CompositeWrapper.h"

#include <opencv2/core.hpp>

#include <iostream>
#include <memory>

// Asked for C++11, built as what the installed headers need.
static_assert(__cplusplus >= 201703L, "the installed targets raise the language level to C++17");

// Generated: takes the address of everything the libraries define for the
// installed headers, and returns how many addresses it took.
int reachInstalledHeaders();

namespace
{
int failures = 0;

void expect(bool holds, const char* what)
{
    if (!holds) {
        std::cerr << "consumer: check failed: " << what << "\n";
        ++failures;
    }
}
}

int main()
{
    ImgOpenCV image(cv::Mat(2, 3, CV_8UC3, cv::Scalar(1, 2, 3)));
    expect(image.getDataConst()->rows == 2 && image.getDataConst()->cols == 3, "ImgOpenCV keeps the matrix");

    Unit unit("consumer");
    unit.setStatusMessage(2, "checked");
    expect(unit.getStatus() == 2 && unit.getStatusMessage() == "consumer: checked", "Unit keeps its status");

    Result result;
    result.setToMap("image", &image);
    const QString counted = CompositeWrapper::getClassName();
    const int before = InstanceCounter::count(counted);
    {
        std::unique_ptr<CompositeWrapper> sequence(CompositeWrapper::create(true));
        sequence->appendStep(CompositeWrapper::create(false));
        expect(InstanceCounter::count(counted) == before + 2, "InstanceCounter counts the sequences");
        expect(WrapperBase::runStep(sequence.get(), &result) == &result, "the sequence hands on its Result");
    }
    expect(InstanceCounter::count(counted) == before, "the sequence deletes the step it owns");
    expect(result.getStatusFlag() == 0 && result.getFromMap("image") == &image, "Result keeps its entry");

    CheckImage check;
    expect(*check.check(&image) == Carvanta::Status::StatusWrongSize, "CheckImage rejects a 3 x 2 image");

    expect(reachInstalledHeaders() > 0, "the generated sources reach the installed headers");

    return failures == 0 ? 0 : 1;
}
