// A sheet taller than the window scrolls its body and keeps its action row in view: the items of
// the sheet's column above the actions move into a scrolling body, the actions stay below it.
// The sheet still asks for its whole height, so a short one opens as tall as it is, and one whose
// body grows later (a question shown, a line added) is laid out again at its new height.
#pragma once

class QScrollArea;
class QVBoxLayout;

// `column` is the sheet's own layout; its items from `actionsFrom` on are the action row. Gives
// the scroll area that now holds the body.
QScrollArea* scrollAboveActions(QVBoxLayout* column, int actionsFrom);
