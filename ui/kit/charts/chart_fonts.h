// The legend fonts the bar list and the donut share: labels semi-bold, values extra-bold.
#pragma once

#include <QFont>

QFont chartLabelFont();
QFont chartValueFont();
