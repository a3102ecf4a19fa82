#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// Records every line written through Qt's message logger while it lives, in
// place of the standard-error writer. One recorder at a time.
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
    // The texts alone, in the order they were written.
    QList<QString> texts() const;

private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& text);

    QtMessageHandler previous;
};
