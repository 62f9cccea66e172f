// A path of an exact length in bytes below a folder, made of folders of at
// most 200 bytes each (a name may not exceed 255), ending in tail.
#pragma once

#include <QString>

inline QString PathOfBytes(const QString &folder, int bytes, const QString &tail)
{
    QString path = folder;
    int left = bytes - int(path.size()) - int(tail.size());
    while (left > 0) {
        int step = qMin(left, 200);
        if (left - step == 1)
            --step; // no folder of an empty name
        path += QLatin1Char('/') + QString(step - 1, QLatin1Char('o'));
        left -= step;
    }
    return path + tail;
}
