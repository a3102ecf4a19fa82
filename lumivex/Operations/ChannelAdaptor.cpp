/*
 * Lets a core that handles one-channel images serve multi-channel ones: images are split into
 * planes, the core is called once per plane, and the results are merged again. After each call the
 * core's status is taken over first, and then its result is copied. The first failure ends the
 * work, and the target image is written only in the last step, so until then it keeps its old
 * content.
 */
#include "lumivex/Operations/ChannelAdaptor.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Interfaces/iUnaryOperation.h"
#include "lumivex/Validators/ImageValidator.h"

#include <opencv2/core.hpp>

#include <algorithm>

ChannelAdaptor::ChannelAdaptor(QString name) : UnitFrame(name) {}

ChannelAdaptor::~ChannelAdaptor() = default;

void ChannelAdaptor::refuse(const QString& text)
{
    setStatusMessage(UnitStatusError, text);
}

bool ChannelAdaptor::takeOverStatus(iUnitController* core)
{
    const Unit* coreUnit = core->getUnit();
    // An OK status is copied too, so it replaces whatever the adaptor held before.
    setStatusMessage(coreUnit->getStatus(), coreUnit->getStatusMessage());
    return getStatus() == UnitStatusOk;
}

bool ChannelAdaptor::noNullInput(const std::vector<ImgOpenCV*>& inputs)
{
    // calculateOnThreeChannelInputs dereferences its inputs unchecked, so this test has to come
    // before it. Names count from 1: a null at index 1 is reported as "img2".
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        if (inputs[k] == nullptr) {
            ImageValidator(nullptr, this, "img" + QString::number(k + 1)).notNull();
            return false;
        }
    }
    return true;
}

bool ChannelAdaptor::collect(const ImgOpenCV* coreResult, std::vector<cv::Mat>& planes)
{
    if (coreResult == nullptr) {
        refuse("A3C::calculate() : operation core returned no result without an error");
        return false;
    }
    // A core may return the same image object on every call, as the element-wise units do; without
    // the clone, earlier planes could change with the next call.
    planes.push_back(coreResult->getDataConst()->clone());
    return true;
}

bool ChannelAdaptor::merge(const std::vector<cv::Mat>& planes, cv::Mat& merged)
{
    const cv::Mat& first = planes.front();
    // cv::merge throws on planes that differ in size or depth; testing here turns that into a
    // status message.
    const bool alike = std::all_of(planes.begin(), planes.end(), [&first](const cv::Mat& plane) {
        return plane.size() == first.size() && plane.depth() == first.depth();
    });
    if (!alike) {
        refuse("A3C::calculate() : channel results differ in size or depth and cannot be merged");
        return false;
    }
    if (first.empty()) {
        // The merge cannot take planes without pixels; they make an image without pixels.
        merged = cv::Mat();
        return true;
    }
    cv::merge(planes, merged);
    return true;
}

void ChannelAdaptor::calculateOnEveryChannel(iUnaryOperation* core, ImgOpenCV* image)
{
    // Every path below sets the status anew, so a refusal of this call's
    // input is not hidden by an earlier failure.
    Unit::reset();
    if (core == nullptr) {
        refuse("A3C::calculate() : unary operation core not set for unary operation");
        return;
    }
    if (!ImageValidator(image, this, "img").notNull().isValid()) {
        return;
    }
    std::vector<cv::Mat> channels;
    cv::split(*image->getDataConst(), channels);
    std::vector<cv::Mat> processed;
    for (const cv::Mat& channel : channels) {
        ImgOpenCV plane(channel);
        // The core works in place, so the outcome is read from `plane` afterwards.
        core->calculate(&plane);
        if (!takeOverStatus(core)) {
            return;
        }
        processed.push_back(plane.getDataConst()->clone());
    }
    // The return value is not needed: on a mismatch merge has already set the status and left the
    // caller's image alone.
    merge(processed, *image->getData());
}

ImgOpenCV* ChannelAdaptor::calculateOnThreeChannelInputs(iUnitController* core, const std::vector<ImgOpenCV*>& inputs,
                                                         const InputsCall& call, ImgOpenCV& result)
{
    const auto hasThreeChannels = [](const ImgOpenCV* input) { return input->getDataConst()->channels() == 3; };
    if (std::none_of(inputs.begin(), inputs.end(), hasThreeChannels)) {
        ImgOpenCV* single = call(inputs);
        std::vector<cv::Mat> planes;
        // The status comes before the null test, so a core that failed and returned null keeps its
        // own message.
        if (!takeOverStatus(core) || !collect(single, planes)) {
            return nullptr;
        }
        result.setImg(planes.front());
        return &result;
    }

    // An entry left empty marks an input to be passed whole. With a three-channel and a
    // one-channel input, calls 0, 1 and 2 pair planes 0, 1 and 2 with the same one-channel image.
    std::vector<std::vector<cv::Mat>> channels(inputs.size());
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        if (hasThreeChannels(inputs[k])) {
            cv::split(*inputs[k]->getDataConst(), channels[k]);
        }
    }
    // The channel images live until the core's result has been copied.
    std::vector<ImgOpenCV> images;
    return mergeThreeCalls(
        core,
        [&](int i) {
            images.clear();
            images.reserve(inputs.size());
            for (std::size_t k = 0; k < inputs.size(); ++k) {
                images.emplace_back(channels[k].empty() ? *inputs[k]->getDataConst() : channels[k][i]);
            }
            // Addresses are taken only once `images` is completely filled, since a growing vector
            // could move its elements.
            std::vector<ImgOpenCV*> pointers;
            for (ImgOpenCV& image : images) {
                pointers.push_back(&image);
            }
            return call(pointers);
        },
        result);
}

ImgOpenCV* ChannelAdaptor::mergeThreeCalls(iUnitController* core, const ChannelCall& call, ImgOpenCV& result)
{
    std::vector<cv::Mat> planes;
    for (int i = 0; i < 3; ++i) {
        ImgOpenCV* channelResult = call(i);
        if (!takeOverStatus(core) || !collect(channelResult, planes)) {
            return nullptr;
        }
    }
    cv::Mat merged;
    if (!merge(planes, merged)) {
        return nullptr;
    }
    result.setImg(merged);
    return &result;
}
