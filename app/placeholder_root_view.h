#pragma once

class QWidget;

// The root view until the start-up sequence lands: the name, centred.
void buildPlaceholderRootView(QWidget* view);
