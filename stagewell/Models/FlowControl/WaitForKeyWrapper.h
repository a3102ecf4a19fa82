#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Base/WrapperBase.h"
#include "stagewell/Models/FlowControl/iFlowControl.h"
#include "stagewell/StagewellExport.h"

#include <functional>

// Holds the run until a given key is pressed in a display window, or until
// its time-out (milliseconds; 0 or less: none) has passed. Without a
// time-out, Escape ends the process with exit code 1 unless Escape is the
// awaited key. Key codes are those of cv::waitKey, compared unchanged.
class STAGEWELL_EXPORT WaitForKeyWrapper : public WrapperBase, public iFlowControl
{
    INSTANCE_COUNTED

public:
    // Waits up to the given milliseconds (0: without limit) for a key and
    // gives its code, or -1 when none came.
    using KeySource = std::function<int(int milliseconds)>;

    WaitForKeyWrapper(int key, int timeout);
    ~WaitForKeyWrapper() override;

    // Where the keys come from: cv::waitKey unless another source is set,
    // such as a script of keys in a test; an empty source means cv::waitKey.
    void setKeySource(KeySource source);

    void wrapperBody() override;

private:
    void waitUntilTimeout();
    void waitWithoutTimeout();

    int key;
    int timeout;
    KeySource keySource;
};
