#include "support/QtMessageRecorder.h"

namespace
{
// Qt's handler is a plain function: one recorder at a time.
QList<QtMessageRecorder::Message>& recorded()
{
    static QList<QtMessageRecorder::Message> messages;
    return messages;
}

void record(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    recorded().append({type, QString::fromLatin1(context.category), text});
}
}

QtMessageRecorder::QtMessageRecorder()
{
    recorded().clear();
    previous = qInstallMessageHandler(record);
}

QtMessageRecorder::~QtMessageRecorder()
{
    qInstallMessageHandler(previous);
    recorded().clear();
}

const QList<QtMessageRecorder::Message>& QtMessageRecorder::messages() const
{
    return recorded();
}

QList<QString> QtMessageRecorder::texts() const
{
    QList<QString> out;
    for (const Message& m : recorded()) {
        out.append(m.text);
    }
    return out;
}
