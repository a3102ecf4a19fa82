/*
 * Gives steps their common run protocol: runStep attaches a Result, calls exec and picks up the
 * Result the step holds afterwards. exec calls the derived wrapperBody only while the status is
 * Ok, so after an error or a stop, steps that keep this exec pass the Result on without working.
 * readPort feeds the same mechanism by setting the error status when a required input is absent.
 */
#include "stagewell/Base/WrapperBase.h"

WrapperBase::WrapperBase(QString id) : data(nullptr), id(id) {}

WrapperBase::~WrapperBase() = default;

void WrapperBase::setID(QString id)
{
    this->id = id;
}

QString WrapperBase::getID()
{
    return id;
}

void WrapperBase::setData(iResult* data)
{
    this->data = data;
}

iResult* WrapperBase::getData()
{
    return data;
}

void WrapperBase::exec()
{
    // A step that never had a Result attached has nothing to run on.
    if (data == nullptr || data->getStatusFlag() != ResultStatusOk) {
        return;
    }
    wrapperBody();
}

void WrapperBase::reset() {}

QString WrapperBase::createPortName(QString name)
{
    return id + "_" + name;
}

iResult* WrapperBase::runStep(iWrapper* step, iResult* result)
{
    if (step == nullptr) {
        return result;
    }
    step->setData(result);
    step->exec();
    // Read back from the step, because a container's children may have replaced the Result during
    // exec.
    return step->getData();
}

void WrapperBase::runChild(iWrapper* child)
{
    data = runStep(child, data);
}

QString WrapperBase::createErrorNULL(QString port, QString info)
{
    // For ID "A", port "img" and info "key missing" this gives "I/O Error from A: img is NULL -
    // Additional error info: key missing".
    QString text = "I/O Error from " + id + ": " + port + " is NULL";
    if (!info.isEmpty()) {
        text += " - Additional error info: " + info;
    }
    return text;
}

QString WrapperBase::createError(QString info)
{
    QString text = "Error from " + id;
    if (!info.isEmpty()) {
        text += " - Additional error info: " + info;
    }
    return text;
}

QString WrapperBase::createStopMsg(QString info)
{
    QString text = "Stopped from " + id;
    if (!info.isEmpty()) {
        text += " - Additional stop info: " + info;
    }
    return text;
}

void* WrapperBase::readPort(const QString& key, bool required)
{
    if (data == nullptr) {
        return nullptr;
    }
    if (key.isEmpty()) {
        // An empty key is an error even for an optional port, unlike an absent key, which then
        // just gives NULL.
        data->setStatusFlag(ResultStatusError, createErrorNULL("", "Attempt to retrieve empty key"));
        return nullptr;
    }
    if (!data->contains(key)) {
        if (required) {
            data->setStatusFlag(ResultStatusError, createErrorNULL(key, "key missing"));
        }
        return nullptr;
    }
    if (data->isNull(key)) {
        if (required) {
            data->setStatusFlag(ResultStatusError, createErrorNULL(key, "NULL data pointer"));
        }
        return nullptr;
    }
    void* p = data->getFromMap(key);
    if (p == nullptr) {
        data->setStatusFlag(ResultStatusError, createErrorNULL(key, "invalid cast"));
    }
    return p;
}
