// Empties a layout that is filled again: its widgets are deleted on the next turn of the event
// loop, so one of them may be the sender of the signal that asked for it. A widget taken out of
// the layout before may be put back elsewhere.
#pragma once

class QLayout;

void clearLayout(QLayout* layout);
