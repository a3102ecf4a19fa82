// folder-edges INPUT_FOLDER OUTPUT_FOLDER
//
// A host's own pipeline: every file of a folder, in the order of their names,
// is turned grey, smoothed, reduced to its Canny edges and saved into the
// output folder as edges_000000.png, edges_000001.png, ... The steps run in a
// loop that the capture step ends when the folder has no further file.
// Exit status 0 when every file was saved, 1 when a step failed, 2 for a
// usage error.
#include "lumivex/Capture/CaptureFilesFromFolder.h"
#include "lumivex/ColorModels/GrayscaleColorModel.h"
#include "lumivex/Edges/Canny.h"
#include "lumivex/Filters/GaussianBlur.h"
#include "lumivex/Memory/ImageCopyHandler.h"
#include "lumivex/Output/SaveImageToFile.h"
#include "stagewell/Base/Result.h"
#include "stagewell/Base/ResultFlags.h"
#include "stagewell/Base/TestFramework.h"
#include "stagewell/Models/CaptureWrapper.h"
#include "stagewell/Models/ColorModelWrapper.h"
#include "stagewell/Models/CompositeWrapper.h"
#include "stagewell/Models/EdgeWrapper.h"
#include "stagewell/Models/FuncWrapper.h"
#include "stagewell/Models/SaveImageWrapper.h"
#include "stagewell/Models/FlowControl/Condition.h"
#include "stagewell/Models/FlowControl/WhileWrapper.h"
#include "stagewell/Operations/UnaryOperationWrapper.h"

#include <QDir>
#include <QString>

#include <opencv2/core/types.hpp>

#include <iostream>

namespace
{
int saved = 0;
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: folder-edges INPUT_FOLDER OUTPUT_FOLDER\n";
        return 2;
    }
    const QString inFolder = QString::fromLocal8Bit(argv[1]);
    const QString outFolder = QString::fromLocal8Bit(argv[2]);

    // One pass over the frame under "Frame": each step reads its input by
    // key and stores its output under another. A sequence made with true
    // owns its steps, and the loop owns its condition and the sequence.
    auto* capture = new CaptureWrapper(new CaptureFilesFromFolder(inFolder, ""), "Frame", "");
    CompositeWrapper* pass = CompositeWrapper::create(true);
    pass->appendStep(new ColorModelWrapper(new GrayscaleColorModel(), "Frame", "Grey"))
        ->appendStep(new UnaryOperationWrapper(new ImageCopyHandler(), new GaussianBlur(cv::Size(5, 5), 0, 0),
                                               "Grey", "Smooth"))
        ->appendStep(new EdgeWrapper(new Canny(), false, "Smooth", "", 30, "Edges"))
        ->appendStep(new SaveImageWrapper(new SaveImageToFile(QDir(outFolder), {}), "edges_<counter-padding>.png",
                                          "Edges"))
        ->appendStep(new FuncWrapper([](Result*) { ++saved; }))
        ->appendStep(capture); // the next file; after the last one it stops the run
    WhileWrapper loop(new Condition([](iResult* r) { return r->getStatusFlag() == ResultStatusOk; }), pass, true);

    // The runner wants a capture step: it reads the first file, then runs the loop.
    Result result;
    TestFramework::execute(capture, &loop, &result);

    // Status flag 2 is the capture step's stop at the end of the folder;
    // flag 1 a failure, which the message names.
    if (result.getStatusFlag() != ResultStatusStopped) {
        std::cerr << "folder-edges: " << result.getStatusMsg().toStdString() << "\n";
        if (result.getStatusMsg().contains("Cannot open ")) {
            std::cerr << "folder-edges: the folder source reads every file of the folder, and one that is no "
                         "picture stops the run there; keep only pictures in "
                      << inFolder.toStdString() << "\n";
        }
        std::cerr << "folder-edges: edge images saved before the failure: " << saved << ", in "
                  << outFolder.toStdString() << "\n";
        return 1;
    }
    std::cout << "folder-edges: the edges of " << saved << " pictures of " << inFolder.toStdString()
              << " saved in " << outFolder.toStdString() << " as edges_000000.png and on\n";
    return 0;
}
