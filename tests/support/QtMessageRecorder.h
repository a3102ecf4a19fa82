#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// Records every message sent to Qt's message output while it lives (the
// trace lines of units), in place of the handler that prints them.
class QtMessageRecorder
{
public:
    struct Message
    {
        QtMsgType type;
        QString category;
        QString text;
    };

    QtMessageRecorder();
    ~QtMessageRecorder();
    QtMessageRecorder(const QtMessageRecorder&) = delete;
    QtMessageRecorder& operator=(const QtMessageRecorder&) = delete;

    const QList<Message>& messages() const;
    // The texts alone, in the order sent.
    QList<QString> texts() const;

private:
    QtMessageHandler previous;
};
