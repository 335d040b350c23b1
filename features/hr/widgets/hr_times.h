// Times such as "09:00 – 18:00" and dates such as "2026-12" keep their order in right to left:
// they are neutral runs, so they go inside a left-to-right embedding (LRE … PDF).
#pragma once

#include <QString>

inline QString hrTimes(const QString& text)
{
    return QChar(0x202A) + text + QChar(0x202C);
}
