/*
 * Holds a run's pointers by key, together with a status flag, its message and a flow flag.
 * Pointers are wrapped in QVariant, so a key can be present and still hold NULL: contains looks at
 * the key alone, while isNull and getFromMap treat an absent key and a NULL alike. Doubtful
 * entries are logged but not refused.
 */
#include "stagewell/Base/Result.h"

#include "lumivex/Base/SourceLog.h"
#include "lumivex/Base/TypeName.h"
#include "stagewell/Base/StagewellLogSites.h"

namespace
{
// The pointer an entry holds; NULL for a value that holds none.
void* pointerOf(const QVariant& value)
{
    return value.canConvert<void*>() ? value.value<void*>() : nullptr;
}
}

Result::Result() : statusFlag(ResultStatusOk), flowFlag(FlowNone) {}

Result::~Result()
{
    map.clear();
}

bool Result::contains(QString key)
{
    return map.contains(key);
}

bool Result::isNull(QString key)
{
    auto it = map.constFind(key);
    return it == map.constEnd() || pointerOf(it.value()) == nullptr;
}

void* Result::getFromMap(QString key)
{
    auto it = map.constFind(key);
    return it == map.constEnd() ? nullptr : pointerOf(it.value());
}

void Result::setToMap(QString key, void* p)
{
    if (p == nullptr) {
        log(LogLevel::Warning, StagewellLogSites::resultNullPointer, "NULL pointer set under key: " + key);
    }
    if (key.contains(QChar(' '))) {
        log(LogLevel::Warning, StagewellLogSites::resultKeyWithBlank, "Key '" + key + "' contains white char");
    }
    // An earlier entry under the same key is replaced, and the object it pointed to is left alone.
    map.insert(key, QVariant::fromValue(p));
}

void Result::deleteFromMap(QString key)
{
    map.remove(key);
}

int Result::getStatusFlag()
{
    return statusFlag;
}

void Result::setStatusFlag(int flag, QString msg)
{
    if (flag == ResultStatusError) {
        log(LogLevel::Failure, StagewellLogSites::resultError, msg);
    }
    // The latest call wins: setting Ok after an error clears the flag and replaces the message
    // too.
    statusFlag = flag;
    statusMsg = msg;
}

void Result::setFlowFlag(int flag)
{
    flowFlag = flag;
}

int Result::getFlowFlag()
{
    return flowFlag;
}

QString Result::getStatusMsg()
{
    return statusMsg;
}

void Result::log(int level, const LogSite& site, const QString& text)
{
    SourceLog::write(static_cast<LogLevel::Level>(level), site, TypeName::ofObject(*this), text);
}
