/*
 * Collects Qt's messages in a list shared at file level, since Qt's handler is a plain function
 * with no object to reach.
 */
#include "support/QtMessageRecorder.h"

namespace
{
QList<QtMessageRecorder::Message>* recorded = nullptr;
}

QtMessageRecorder::QtMessageRecorder()
{
    // The list must exist before the handler is installed, as a message may arrive at once.
    recorded = new QList<Message>;
    previous = qInstallMessageHandler(&QtMessageRecorder::record);
}

QtMessageRecorder::~QtMessageRecorder()
{
    // The old handler returns first, so no later message reaches the deleted list.
    qInstallMessageHandler(previous);
    delete recorded;
    recorded = nullptr;
}

void QtMessageRecorder::record(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    recorded->append(Message{type, QString::fromUtf8(context.category), text});
}

const QList<QtMessageRecorder::Message>& QtMessageRecorder::messages() const
{
    return *recorded;
}

QList<QString> QtMessageRecorder::texts() const
{
    QList<QString> result;
    for (const Message& message : *recorded) {
        result.append(message.text);
    }
    return result;
}
