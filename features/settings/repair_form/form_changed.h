// What the shop's form settings pages run after a change the service took: the repair form's
// lookups, while an instance lives, are asked again, so that the form never offers fields or
// list items the shop has just replaced. Without one nothing is asked: the next form loads them.
#pragma once

void formChanged();
