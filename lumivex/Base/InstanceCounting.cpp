/*
 * Cuts a class name out of a compiler's function signature, giving a null string when no "QString
 * " is in it.
 */
#include "lumivex/Base/InstanceCounting.h"

#include <QStringList>

QString InstanceCounting::classNameFromSignature(const char* signature)
{
    const QStringList halves = QString::fromLatin1(signature).split("QString ", Qt::KeepEmptyParts);
    if (halves.size() < 2) {
        return QString();
    }
    // "static QString A::B::getClassName()" leaves the pieces A, B and getClassName(); joining all
    // but the last gives "A::B".
    const QStringList pieces = halves.at(1).split("::", Qt::KeepEmptyParts);
    QString name;
    for (int i = 0; i + 1 < pieces.size(); ++i) {
        name += pieces.at(i);
        if (i + 2 < pieces.size()) {
            name += "::";
        }
    }
    return name;
}
