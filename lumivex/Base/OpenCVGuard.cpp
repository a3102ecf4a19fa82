/*
 * Runs a unit's OpenCV call and turns the standard exceptions it throws into an error status on
 * that unit. run() sorts them: lack of memory goes to outOfMemory(), the rest to refused() with a
 * reason, which reasonOf() builds for OpenCV's own. Both store their message through
 * setStatusMessage(), and run() then returns false. On success run() leaves the unit's status
 * alone.
 */
#include "lumivex/Base/OpenCVGuard.h"

#include "lumivex/Base/Unit.h"

#include <QStringList>

#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>

#include <exception>
#include <new>

namespace
{
void refused(Unit& unit, const QString& imageName, const cv::Mat& image, const QString& operation,
             const QString& reason)
{
    unit.setStatusMessage(UnitStatusError, imageName + " was refused by " + operation + " (" + imageName +
                                               " has type=" + QString::number(image.type()) + "): " + reason);
}

void outOfMemory(Unit& unit, const QString& imageName, const cv::Mat& image, const QString& operation)
{
    unit.setStatusMessage(UnitStatusError, "memory ran out in " + operation + " on " + imageName + " (" +
                                               QString::number(image.cols) + " x " + QString::number(image.rows) +
                                               ", type=" + QString::number(image.type()) + ")");
}

// OpenCV's own words without its source path and line: the name of its
// error code and its text, which its checks spread over lines marked "> "
// (marked once more by the exception when the text has several lines).
QString reasonOf(const cv::Exception& e)
{
    QStringList words;
    for (const QString& line : QString::fromStdString(e.err).split('\n')) {
        int start = 0;
        // Only leading marks go: "> > ksize > 0" becomes "ksize > 0", with its inner '>' kept.
        while (start < line.size() && (line[start] == '>' || line[start].isSpace())) {
            ++start;
        }
        if (start < line.size()) {
            words << line.mid(start).simplified();
        }
    }
    const QString name = QString::fromUtf8(cvErrorStr(e.code));
    return words.isEmpty() ? name : name + ": " + words.join(' ');
}
}

bool OpenCVGuard::run(Unit& unit, const QString& imageName, const cv::Mat& image, const QString& operation,
                      const std::function<void()>& call)
{
    // cv::Exception and std::bad_alloc derive from std::exception, so their handlers must stand
    // before the general one. An exception of another type passes through to the caller.
    try {
        call();
        return true;
    } catch (const cv::Exception& e) {
        // OpenCV reports its own failed allocations with this code, not as std::bad_alloc.
        if (e.code == cv::Error::StsNoMem) {
            outOfMemory(unit, imageName, image, operation);
        } else {
            refused(unit, imageName, image, operation, reasonOf(e));
        }
    } catch (const std::bad_alloc&) {
        outOfMemory(unit, imageName, image, operation);
    } catch (const std::exception& e) {
        refused(unit, imageName, image, operation, QString::fromLocal8Bit(e.what()).simplified());
    }
    return false;
}
