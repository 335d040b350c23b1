// Times such as "09:00 – 18:00" keep their order in right to left: both times are neutral runs,
// so they go inside a left-to-right embedding (LRE … PDF).
#pragma once

#include <QString>

inline QString hrTimes(const QString& text)
{
    return QChar(0x202A) + text + QChar(0x202C);
}
