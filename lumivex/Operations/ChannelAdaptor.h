#pragma once

#include "lumivex/Base/UnitFrame.h"
#include "lumivex/LumivexExport.h"

#include <QString>

#include <opencv2/core/mat.hpp>

#include <functional>
#include <vector>

class ImgOpenCV;
class iUnaryOperation;

// What the per-channel adaptors share: running a one-channel core channel by
// channel, taking over its status after every call, and merging the
// per-channel results. Callers reach the adaptor's own Unit, never the core's.
// The adaptors name their interfaces before this base, hence UnitFrame<>.
class LUMIVEX_EXPORT ChannelAdaptor : public UnitFrame<>
{
    INSTANCE_COUNTED

public:
    ~ChannelAdaptor() override;

protected:
    // The core called with one set of images.
    using InputsCall = std::function<ImgOpenCV*(const std::vector<ImgOpenCV*>& inputs)>;
    // The core called for channel index 0, 1 or 2.
    using ChannelCall = std::function<ImgOpenCV*(int channel)>;

    explicit ChannelAdaptor(QString name);

    void refuse(const QString& text);
    // The core's status and complete message become the adaptor's; true
    // while that status is 0.
    bool takeOverStatus(iUnitController* core);
    // "img1", "img2", ... for the first null input, with status 1.
    bool noNullInput(const std::vector<ImgOpenCV*>& inputs);

    // The in-place form: every channel of the image through its own core
    // call, merged back into the caller's image.
    void calculateOnEveryChannel(iUnaryOperation* core, ImgOpenCV* image);
    // One call with the caller's images when none has three channels;
    // otherwise three calls, channel i of each three-channel input and a
    // copy of every other input, merged into `result`.
    ImgOpenCV* calculateOnThreeChannelInputs(iUnitController* core, const std::vector<ImgOpenCV*>& inputs,
                                             const InputsCall& call, ImgOpenCV& result);
    // Three core calls, one per channel index, merged into `result`. The
    // images a call hands to the core must live until the next call.
    ImgOpenCV* mergeThreeCalls(iUnitController* core, const ChannelCall& call, ImgOpenCV& result);

private:
    // A deep copy of a core result; a null one with status 0 fails.
    bool collect(const ImgOpenCV* coreResult, std::vector<cv::Mat>& planes);
    // Planes of different size or depth fail instead of reaching the merge.
    bool merge(const std::vector<cv::Mat>& planes, cv::Mat& merged);
};
